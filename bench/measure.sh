# Sourced by the benchmark scripts: measure CMD prints the median wall seconds and the peak
# KiB of RUNS runs of a command line (RUNS and bench_dir set by the caller; with cold=1 the
# page cache is dropped before every run, which needs root).
# median wall seconds and peak KiB of RUNS runs of a command line
measure() {
  local times=() peak=0
  for _ in $(seq "$runs"); do
    local t0 t1 kb
    if [ "${cold:-0}" = 1 ]; then sync; echo 3 > /proc/sys/vm/drop_caches; fi
    t0=$(date +%s.%N)
    /usr/bin/time -f '%M' -o "$bench_dir/time.out" bash -c "$1" >/dev/null 2>/dev/null
    kb=$(tail -n 1 "$bench_dir/time.out")
    t1=$(date +%s.%N)
    times+=("$(echo "$t1 - $t0" | bc)")
    [ "$kb" -gt "$peak" ] && peak=$kb
  done
  local median
  median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n "$(( (runs + 1) / 2 ))p")
  echo "$median $peak"
}

# compare_pages LABEL COMMAND_OF: for each of the sizes, generates the tree (gen_tree.py),
# measures the floor and the command line that the function COMMAND_OF prints for the tree
# and an output prefix, and prints seconds, the ratio to the floor and pages per second
# (the pages of the same listing as a PDF). Needs here, bench_dir, kartolin and sizes.
compare_pages() {
  local label=$1 command_of=$2 n tree_dir out floor_t floor_kb t kb pages
  for n in "${sizes[@]}"; do
    tree_dir="$bench_dir/tree-$n"
    python3 "$here/gen_tree.py" "$tree_dir" "$n"
    out="$bench_dir/out-$n"
    "$bench_dir/floor" "$tree_dir" > "$out.floor"  # warms the cache
    read -r floor_t floor_kb < <(measure "'$bench_dir/floor' '$tree_dir' > '$out.floor'")
    read -r t kb < <(measure "$("$command_of" "$tree_dir" "$out")")
    "$kartolin" -t d -o "$out.pages.pdf" -g "$tree_dir"
    pages=$(pdfinfo "$out.pages.pdf" | sed -n 's/^Pages: *//p')
    printf '\n%s entries, %s pages (median of %s runs, warm cache)\n' "$n" "$pages" "$runs"
    printf '%-10s %10s %8s %12s %12s\n' command seconds ratio "pages/s" "peak KiB"
    printf '%-10s %10.3f %8.2f %12s %12s\n' floor "$floor_t" 1 - "$floor_kb"
    printf '%-10s %10.3f %8.2f %12.0f %12s\n' "$label" "$t" "$(echo "$t / $floor_t" | bc -l)" \
      "$(echo "$pages / $t" | bc -l)" "$kb"
  done
}
