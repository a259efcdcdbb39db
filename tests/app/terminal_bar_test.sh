#!/usr/bin/env bash
# An unattended run on a terminal draws its progress bar on standard error (here a
# pseudo-terminal made by script(1)), and the listing is written as usual.
set -euo pipefail
kartolin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8 TZ=UTC
for d in $(seq 1 40); do
  mkdir -p "$work/tree/dir$d"
  for f in $(seq 1 25); do : > "$work/tree/dir$d/file$f.txt"; done
done

# The terminal sees standard error only; standard output goes to a file.
script -qec "'$kartolin' -t t -o '$work/list.txt' -g '$work/tree'" "$work/typescript" > "$work/screen" 2>&1 < /dev/null
status=$?
screen=$(tr -d '\000' < "$work/screen")

fail() { echo "FAIL: $*"; echo "--- terminal:"; printf '%s\n' "$screen" | tail -c 2000; exit 1; }
[ "$status" -eq 0 ] || fail "exit status $status"
grep -q "1040 files in 41 directories" "$work/list.txt" || fail "the listing lacks its totals"
printf '%s' "$screen" | grep -q '%' || fail "no progress bar on the terminal"


# Not a terminal: nothing on standard error.
"$kartolin" -t t -o "$work/list2.txt" -g "$work/tree" 2> "$work/err"
[ ! -s "$work/err" ] || fail "standard error is not empty without a terminal: $(cat "$work/err")"
echo "1 passed, 0 failed"
