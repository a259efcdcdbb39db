#!/usr/bin/env bash
# Times kartolin's style-1 listing to a printer (Qt's print path: layout, painting and the
# spooled job) against the walk floor (bench/floor.c), on generated trees, warm cache. The
# printer is a raw queue of a private CUPS scheduler, which takes each job at once; the time
# is the program's, until the job is handed over. Prints seconds, pages per second and the
# ratio to the floor.
#
#   bench/print.sh [ENTRIES...]      default: 20000 200000
# Environment: BENCH_DIR (default: a new private directory), RUNS (default 3), KARTOLIN (binary).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
bench_dir=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/kartolin-bench-print.XXXXXX")}
runs=${RUNS:-3}
kartolin=${KARTOLIN:-$top/build/release/kartolin}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20000 200000)
fail() { echo "$*" >&2; exit 1; }

command -v /usr/bin/time >/dev/null || fail "needs GNU time (apt-get install time)"
[ -x "$kartolin" ] || fail "build kartolin first (make build)"
export PATH="$PATH:/usr/sbin"
command -v cupsd >/dev/null || fail "needs cupsd (apt-get install cups)"

mkdir -p "$bench_dir"
cc -O2 -o "$bench_dir/floor" "$here/floor.c"

cups_dir=$(mktemp -d "${TMPDIR:-/tmp}/kartolin-bench-cups.XXXXXX")
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$cups_dir"
}
trap cleanup EXIT
. "$top/tests/support/private_cupsd.sh"
start_private_cupsd "$cups_dir"
add_private_queue KartolinBench -v "file:///dev/null"

export XDG_CONFIG_HOME="$bench_dir/config" XDG_DATA_HOME="$bench_dir/data" XDG_RUNTIME_DIR="$bench_dir/run"
mkdir -p "$XDG_CONFIG_HOME/kartolin" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
printf '[Settings]\nPrinterName=KartolinBench\n' >"$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

. "$here/measure.sh"

print_command() { echo "'$kartolin' -t p -g -d '$1'"; }
compare_pages printer print_command
