#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in a configure of their own and runs each for a
# bounded time, all at once. Fails when a target crashes, hangs (one input over
# FUZZ_INPUT_TIMEOUT seconds), runs out of memory or breaks one of its checks; the input
# that did it is kept under <build dir>/artifacts/.
#
#   run_fuzzers.sh [BUILD_DIR] [SECONDS]      defaults: <source>/build/fuzz, 60
#   FUZZ_TARGETS="pattern list_file"          only these targets
#   FUZZ_JOBS=N                               at most N targets at a time (default: nproc)
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
SOURCE=$(cd "$HERE/../.." && pwd)
BUILD=$(realpath -m "${1:-$SOURCE/build/fuzz}")  # absolute: some targets change directory
SECONDS_EACH=${2:-60}
INPUT_TIMEOUT=${FUZZ_INPUT_TIMEOUT:-10}
JOBS=${FUZZ_JOBS:-$(nproc)}

for tool in clang clang++; do
    if ! command -v "$tool" >/dev/null; then
        echo "run_fuzzers: $tool is missing (scripts/install-deps.sh installs it)" >&2
        exit 1
    fi
done

if [ ! -f "$BUILD/build.ninja" ]; then
    cmake -S "$SOURCE" -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
        -DKARTOLIN_FUZZ=ON -DKARTOLIN_TESTS=OFF -DKARTOLIN_GUI=OFF >"$BUILD.configure.log" 2>&1 ||
        { cat "$BUILD.configure.log"; echo "run_fuzzers: configure failed" >&2; exit 1; }
fi
cmake --build "$BUILD" --target fuzzers || { echo "run_fuzzers: build failed" >&2; exit 1; }

targets=${FUZZ_TARGETS:-$(cd "$HERE" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//')}
ARTIFACTS="$BUILD/artifacts"
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kartolin-fuzz-run-XXXXXX")
trap 'rm -rf "$WORK"' EXIT
mkdir -p "$ARTIFACTS"

# ASan's leak check at exit would report the fixture's static objects; libFuzzer checks
# leaks per input itself (-detect_leaks).
export ASAN_OPTIONS="abort_on_error=1:detect_stack_use_after_return=1:${ASAN_OPTIONS:-}"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:${UBSAN_OPTIONS:-}"

run_one() {
    local name=$1
    local corpus="$WORK/corpus-$name"
    mkdir -p "$corpus" "$ARTIFACTS/$name"
    # New inputs go to the first corpus folder, so the seeds in the source tree stay as
    # they are.
    "$BUILD/tests/fuzz/fuzz_$name" "$corpus" "$HERE/corpus/$name" \
        -max_total_time="$SECONDS_EACH" -timeout="$INPUT_TIMEOUT" -rss_limit_mb=2048 \
        -max_len=4096 -print_final_stats=1 -artifact_prefix="$ARTIFACTS/$name/" \
        >"$WORK/$name.log" 2>&1
}

pids=()
names=()
running=0
for name in $targets; do
    if [ ! -x "$BUILD/tests/fuzz/fuzz_$name" ]; then
        echo "run_fuzzers: no target fuzz_$name" >&2
        exit 1
    fi
    run_one "$name" &
    pids+=($!)
    names+=("$name")
    running=$((running + 1))
    if [ "$running" -ge "$JOBS" ]; then
        wait -n
        running=$((running - 1))
    fi
done

failures=0
for i in "${!pids[@]}"; do
    name=${names[$i]}
    if wait "${pids[$i]}"; then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$WORK/$name.log" | grep -o '[0-9]*$')
        echo "fuzz_$name: ok, ${runs:-?} inputs in ${SECONDS_EACH}s"
    else
        failures=$((failures + 1))
        echo "fuzz_$name: FAILED; the input is in $ARTIFACTS/$name/; the end of its log:"
        grep -v '^#[0-9]' "$WORK/$name.log" | tail -60
    fi
done
[ "$failures" -eq 0 ]
