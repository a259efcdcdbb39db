#!/usr/bin/env bash
# scripts/apt-install.sh waits while another program holds a lock of the package manager,
# and gives up with a message when the wait is longer than its limit. apt-get runs for real,
# on a private package database (APT_CONFIG): its lock files, package lists and download
# cache are the test's own, and its one package, a stand-in that counts as installed, is
# unknown to the system's dpkg, so the script always goes to apt-get. No network is used
# and nothing is installed. The locks are held the way apt and dpkg take them (fcntl).
set -euo pipefail
script=$(cd "$(dirname "$0")/../.." && pwd)/scripts/apt-install.sh
if [ "$(id -u)" -ne 0 ]; then
  echo "skipped: apt-get takes its locks only as root"
  exit 0
fi
work=$(mktemp -d)
holder_pid=""
trap '[ -z "$holder_pid" ] || kill "$holder_pid" 2>/dev/null || true; rm -rf "$work"' EXIT
failed=0
passed=0
bad() { echo "FAIL: $name: $*"; ok=""; }

mkdir -p "$work/dpkg" "$work/lists/partial" "$work/cache/archives/partial" "$work/parts" "$work/state"
: > "$work/sources.list"
cat > "$work/dpkg/status" <<STATUS
Package: kartolin-lock-test
Status: install ok installed
Priority: optional
Section: misc
Maintainer: Nobody <nobody@example.org>
Architecture: all
Version: 1.0
Description: stand-in package of the test
STATUS
cat > "$work/apt.conf" <<CONF
Dir::State::status "$work/dpkg/status";
Dir::State::lists "$work/lists/";
Dir::State "$work/state/";
Dir::Cache "$work/cache/";
Dir::Etc::sourcelist "$work/sources.list";
Dir::Etc::sourceparts "$work/parts/";
CONF
export APT_CONFIG=$work/apt.conf
package=kartolin-lock-test
if dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
  echo "FAIL: the system has a package named $package"; exit 1
fi

# Holds the lock file $1 for $2 seconds, in the background, and returns once it is held.
hold() {
  rm -f "$work/held"
  python3 -c '
import fcntl, sys, time
with open(sys.argv[1], "a") as f:
    fcntl.lockf(f, fcntl.LOCK_EX)
    open(sys.argv[2], "w").close()
    time.sleep(float(sys.argv[3]))
' "$1" "$work/held" "$2" &
  holder_pid=$!
  for _ in $(seq 100); do [ -e "$work/held" ] && return 0; sleep 0.1; done
  echo "FAIL: the lock holder did not start"; exit 1
}

# case | lock held | for s | limit s | exit status | at least s | output has
cases=(
  "free locks|-|0|300|0|0|is already the newest version"
  "lists lock (apt-get update)|lists/lock|3|300|0|2|waiting for it, at most 300 s"
  "dpkg lock (apt-get install)|dpkg/lock-frontend|3|300|0|2|Waiting for cache lock"
  "lists lock beyond the limit|lists/lock|60|2|1|2|gave up after waiting 2 s (lock $work/lists/lock, held by process"
  "dpkg lock beyond the limit|dpkg/lock-frontend|60|2|1|2|gave up after waiting 2 s (lock $work/dpkg/lock-frontend"
)
for row in "${cases[@]}"; do
  IFS='|' read -r name lock seconds limit want_status at_least want_text <<< "$row"
  holder_pid=""
  [ "$lock" = "-" ] || hold "$work/$lock" "$seconds"
  start=$SECONDS
  status=0
  KARTOLIN_APT_LOCK_WAIT=$limit timeout 120 bash "$script" "$package" > "$work/out" 2>&1 || status=$?
  took=$((SECONDS - start))
  if [ -n "$holder_pid" ]; then kill "$holder_pid" 2>/dev/null || true; wait "$holder_pid" 2>/dev/null || true; fi
  ok=yes
  [ "$status" = "$want_status" ] || bad "exit status $status, expected $want_status"
  [ "$took" -ge "$at_least" ] || bad "done after $took s, it did not wait"
  [ "$took" -le $((at_least + 20)) ] || bad "took $took s"
  grep -qF -- "$want_text" "$work/out" || bad "no '$want_text' in the output"
  if [ "$want_status" = 0 ]; then
    grep -qF "is already the newest version" "$work/out" || bad "apt-get install did not run to its end"
  fi
  if [ -n "$ok" ]; then passed=$((passed + 1)); else failed=$((failed + 1)); sed 's/^/  | /' "$work/out"; fi
done

# Packages that are installed need no apt-get at all.
if bash "$script" dpkg bash > "$work/out" 2>&1 && [ ! -s "$work/out" ]; then
  passed=$((passed + 1))
else
  echo "FAIL: installed packages: the script ran apt-get or failed"; cat "$work/out"
  failed=$((failed + 1))
fi

echo "$passed passed, $failed failed"
[ "$failed" -eq 0 ]
