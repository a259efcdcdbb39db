#!/usr/bin/env bash
# Times Kartolin's unattended listings against fd, tree and find on the same generated
# trees, each writing to a file, and prints every time as a ratio to the floor
# (bench/floor.c, one thread) measured in the same run, with peak memory.
#
#   bench/compare.sh [ENTRIES...]      default: 200000 1000000
#
# Kartolin runs with its default threads (one per core) and with -j 1: styles 1 to 4 as
# text, style 1 as HTML and XML (and JSON with the default threads). An empty directory
# shows the start-up cost; one directory of FLAT entries (default 1000000, 0 skips it) shows
# the memory of a huge directory, which is read in runs through a scratch file.
# Environment: BENCH_DIR (default ${TMPDIR:-/tmp}/kartolin-bench-$UID), RUNS (default 5),
# KARTOLIN (the binary, default build/release/kartolin), COLD=1 (drop the page cache
# before every run; needs root).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
bench_dir=${BENCH_DIR:-${TMPDIR:-/tmp}/kartolin-bench-$(id -u)}
runs=${RUNS:-5}
cold=${COLD:-0}
kartolin=${KARTOLIN:-$top/build/release/kartolin}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(200000 1000000)

command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 1; }
command -v tree >/dev/null || { echo "needs tree (apt-get install tree)" >&2; exit 1; }
fd=$(command -v fdfind || command -v fd || true)
[ -n "$fd" ] || { echo "needs fd (apt-get install fd-find)" >&2; exit 1; }
[ -x "$kartolin" ] || { echo "build kartolin first (make build)" >&2; exit 1; }
if [ "$cold" = 1 ] && [ ! -w /proc/sys/vm/drop_caches ]; then
  echo "COLD=1 needs root (it writes /proc/sys/vm/drop_caches)" >&2; exit 1
fi

mkdir -p "$bench_dir"
cc -O2 -o "$bench_dir/floor" "$here/floor.c"

# A settings store of its own: default settings (name, size and date columns).
export XDG_CONFIG_HOME="$bench_dir/config" XDG_DATA_HOME="$bench_dir/data" XDG_RUNTIME_DIR="$bench_dir/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8
# One filter file per style; the header without the clock, so that listings compare.
for style in 1 2 3 4; do
  printf '[Kartolin 3.5]\r\nFormat=%d\r\nHeader=%%p\r\n' "$style" > "$bench_dir/style$style.ktf"
done

. "$here/measure.sh"

# Prints one table: the floor first, then every named command as a ratio to it.
table() {
  local title=$1 floor_cmd=$2
  shift 2
  local floor_t floor_kb
  [ "$cold" = 1 ] || bash -c "$floor_cmd" >/dev/null 2>&1  # warm the cache
  read -r floor_t floor_kb < <(measure "$floor_cmd")
  printf '\n%s (median of %s runs, %s cache; %s cores, load %s)\n' "$title" "$runs" \
    "$([ "$cold" = 1 ] && echo cold || echo warm)" "$(nproc)" "$(cut -d' ' -f1-3 /proc/loadavg)"
  printf '%-28s %10s %8s %10s\n' command seconds ratio "peak MiB"
  printf '%-28s %10.3f %8.2f %10.1f\n' floor "$floor_t" 1 "$(echo "$floor_kb / 1024" | bc -l)"
  while [ $# -gt 0 ]; do
    local name=$1 cmd=$2 t kb
    shift 2
    read -r t kb < <(measure "$cmd")
    printf '%-28s %10.3f %8.2f %10.1f\n' "$name" "$t" "$(echo "$t / $floor_t" | bc -l)" "$(echo "$kb / 1024" | bc -l)"
  done
}

k() {  # a Kartolin run: style, type letter, threads option
  echo "'$kartolin' -f '$bench_dir/style$1.ktf' -t $2 $3 -o '$out.k' -g '$tree_dir'"
}

for n in "${sizes[@]}"; do
  tree_dir="$bench_dir/tree-$n"
  python3 "$here/gen_tree.py" "$tree_dir" "$n"
  out="$bench_dir/out-$n"
  table "$n entries" "'$bench_dir/floor' '$tree_dir' > '$out.floor'" \
    "kartolin style 1 text" "$(k 1 t '')" \
    "kartolin style 2 text" "$(k 2 t '')" \
    "kartolin style 3 text" "$(k 3 t '')" \
    "kartolin style 4 text" "$(k 4 t '')" \
    "kartolin style 1 html" "$(k 1 h '')" \
    "kartolin style 1 xml" "$(k 1 x '')" \
    "kartolin style 1 json" "$(k 1 j '')" \
    "kartolin -j 1 style 1 text" "$(k 1 t '-j 1')" \
    "kartolin -j 1 style 2 text" "$(k 2 t '-j 1')" \
    "kartolin -j 1 style 3 text" "$(k 3 t '-j 1')" \
    "kartolin -j 1 style 4 text" "$(k 4 t '-j 1')" \
    "kartolin -j 1 style 1 html" "$(k 1 h '-j 1')" \
    "kartolin -j 1 style 1 xml" "$(k 1 x '-j 1')" \
    "fd -uu ($(nproc) threads)" "'$fd' -uu . '$tree_dir' > '$out.fd'" \
    "tree -a -s -D" "tree -a -s -D --dirsfirst --noreport '$tree_dir' > '$out.tree'" \
    "find -printf" "find '$tree_dir' -printf '%y %s %TY/%Tm/%Td %TH:%TM %p\n' > '$out.find'"
done

# One huge directory: sorted in runs that a scratch file holds, so memory stays flat.
flat=${FLAT:-1000000}
if [ "$flat" -gt 0 ]; then
  tree_dir="$bench_dir/flat-$flat"
  python3 "$here/gen_flat.py" "$tree_dir" "$flat"
  out="$bench_dir/out-flat-$flat"
  table "$flat entries in one directory" "'$bench_dir/floor' '$tree_dir' > '$out.floor'" \
    "kartolin style 1 text" "$(k 1 t '')" \
    "kartolin style 2 text" "$(k 2 t '')" \
    "kartolin style 1 html" "$(k 1 h '')" \
    "kartolin -j 1 style 1 text" "$(k 1 t '-j 1')" \
    "fd -uu ($(nproc) threads)" "'$fd' -uu . '$tree_dir' > '$out.fd'" \
    "tree -a -s -D" "tree -a -s -D --dirsfirst --noreport '$tree_dir' > '$out.tree'" \
    "find -printf" "find '$tree_dir' -printf '%y %s %TY/%Tm/%Td %TH:%TM %p\n' > '$out.find'"
fi

# Start-up: an unattended text run of an empty directory, timed without a shell around
# each run (bench/startup.py), which would otherwise be most of what is measured: to
# standard output beside the floor writing there, and to a file beside the floor writing
# to a file through a redirection (kartolin replaces the file when the listing is done,
# after an fsync; the redirection only truncates it).
empty="$bench_dir/empty"
mkdir -p "$empty"
printf '\nempty directory to standard output (median of %s runs; %s cores, load %s)\n' "$((runs * 10))" "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$here/startup.py" "$((runs * 10))" floor "$bench_dir/floor $empty" \
  "kartolin style 1 text" "$kartolin -f $bench_dir/style1.ktf -t t -o - -g $empty" \
  "kartolin -j 1 style 1 text" "$kartolin -f $bench_dir/style1.ktf -t t -j 1 -o - -g $empty"
printf '\nempty directory to a file (median of %s runs; %s cores, load %s)\n' "$((runs * 10))" "$(nproc)" \
  "$(cut -d' ' -f1-3 /proc/loadavg)"
python3 "$here/startup.py" "$((runs * 10))" floor "$bench_dir/floor $empty > $bench_dir/out-empty.floor" \
  "kartolin style 1 text" "$kartolin -f $bench_dir/style1.ktf -t t -o $bench_dir/out-empty.k -g $empty"
