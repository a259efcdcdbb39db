# Sourced by the benchmark scripts: measure CMD prints the median wall seconds and the peak
# KiB of RUNS runs of a command line (RUNS and bench_dir set by the caller).
# median wall seconds and peak KiB of RUNS runs of a command line
measure() {
  local times=() peak=0
  for _ in $(seq "$runs"); do
    local t0 t1 kb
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
