#!/usr/bin/env bash
# Times kartolin's style-1 PDF listing (sizes and dates, the default columns) against the
# walk floor (bench/floor.c) on generated trees, warm cache, and prints the seconds, the
# pages, pages per second and the ratio to the floor, with peak memory.
#
#   bench/pdf.sh [ENTRIES...]      default: 20000 200000
# Environment: BENCH_DIR (default: a new private directory), RUNS (default 5), KARTOLIN (binary).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
bench_dir=${BENCH_DIR:-$(mktemp -d "${TMPDIR:-/tmp}/kartolin-bench-pdf.XXXXXX")}
runs=${RUNS:-5}
kartolin=${KARTOLIN:-$top/build/release/kartolin}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(20000 200000)

command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 1; }
command -v pdfinfo >/dev/null || { echo "needs pdfinfo (apt-get install poppler-utils)" >&2; exit 1; }
[ -x "$kartolin" ] || { echo "build kartolin first (make build)" >&2; exit 1; }

mkdir -p "$bench_dir"
cc -O2 -o "$bench_dir/floor" "$here/floor.c"

# A settings store of its own: default settings (style 1, name, size and date columns).
export XDG_CONFIG_HOME="$bench_dir/config" XDG_DATA_HOME="$bench_dir/data" XDG_RUNTIME_DIR="$bench_dir/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

. "$here/measure.sh"

pdf_command() { echo "'$kartolin' -t d -o '$2.pdf' -g '$1'"; }
compare_pages pdf pdf_command
