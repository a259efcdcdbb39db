#!/usr/bin/env bash
# Times kartolin's style-1 text listing with sizes and dates (and the same listing as JSON,
# kartolin-j) against tree, find -printf and ls -laR on the same generated trees, each writing to a file, warm cache, one thread, and
# prints each as a ratio to the floor (bench/floor.c), with peak memory.
#
#   bench/compare.sh [ENTRIES...]      default: 10000 200000 1000000
# Environment: BENCH_DIR (default /tmp/kartolin-bench), RUNS (default 5), KARTOLIN (binary).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
top=$(cd "$here/.." && pwd)
bench_dir=${BENCH_DIR:-/tmp/kartolin-bench}
runs=${RUNS:-5}
kartolin=${KARTOLIN:-$top/build/release/kartolin}
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(10000 200000 1000000)

command -v /usr/bin/time >/dev/null || { echo "needs GNU time (apt-get install time)" >&2; exit 1; }
command -v tree >/dev/null || { echo "needs tree (apt-get install tree)" >&2; exit 1; }
[ -x "$kartolin" ] || { echo "build kartolin first (make build)" >&2; exit 1; }

mkdir -p "$bench_dir"
cc -O2 -o "$bench_dir/floor" "$here/floor.c"

# A settings store of its own: default settings (style 1, name, size and date columns).
export XDG_CONFIG_HOME="$bench_dir/config" XDG_DATA_HOME="$bench_dir/data" XDG_RUNTIME_DIR="$bench_dir/run"
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
export LC_ALL=C.UTF-8

. "$here/measure.sh"

for n in "${sizes[@]}"; do
  tree_dir="$bench_dir/tree-$n"
  python3 "$here/gen_tree.py" "$tree_dir" "$n"
  out="$bench_dir/out-$n"
  # Warm the cache.
  "$bench_dir/floor" "$tree_dir" > "$out.floor"
  declare -A cmds=(
    [floor]="'$bench_dir/floor' '$tree_dir' > '$out.floor'"
    [kartolin]="'$kartolin' -t t -o '$out.kartolin.txt' -g '$tree_dir'"
    [kartolin-j]="'$kartolin' -t j -o '$out.kartolin.json' -g '$tree_dir'"
    [tree]="tree -a -s -D --dirsfirst --noreport '$tree_dir' > '$out.tree'"
    [find]="find '$tree_dir' -printf '%y %s %TY/%Tm/%Td %TH:%TM %p\n' > '$out.find'"
    [ls]="ls -laR '$tree_dir' > '$out.ls'"
  )
  read -r floor_t floor_kb < <(measure "${cmds[floor]}")
  printf '\n%s entries (median of %s runs, warm cache)\n' "$n" "$runs"
  printf '%-10s %10s %8s %12s\n' command seconds ratio "peak KiB"
  printf '%-10s %10.3f %8.2f %12s\n' floor "$floor_t" 1 "$floor_kb"
  for name in kartolin kartolin-j tree find ls; do
    read -r t kb < <(measure "${cmds[$name]}")
    printf '%-10s %10.3f %8.2f %12s\n' "$name" "$t" "$(echo "$t / $floor_t" | bc -l)" "$kb"
  done
  unset cmds
done
