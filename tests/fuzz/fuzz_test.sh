#!/usr/bin/env bash
# The short fuzzing run of the normal test run: every libFuzzer target for about 30 seconds
# (FUZZ_SECONDS), built with clang in build/fuzz of the source tree (KARTOLIN_FUZZ_BUILD).
# A crash, hang, sanitizer report or broken check fails the test; `make fuzz` runs longer.
# $1: the kartolin binary (not needed here).
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
exec bash "$HERE/run_fuzzers.sh" "${KARTOLIN_FUZZ_BUILD:-$HERE/../../build/fuzz}" "${FUZZ_SECONDS:-30}"
