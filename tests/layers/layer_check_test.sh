#!/usr/bin/env bash
# The layer order: the real tree passes the include check; a small tree with an upward
# include, or a relative one, fails it, and so does compiling it against the layer roots.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
CHECK="$ROOT/scripts/check-layers.py"
fail() { echo "FAIL: $*" >&2; exit 1; }

python3 "$CHECK" "$ROOT" || fail "the source tree includes against the layer order"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/scan" "$work/run" "$work/text"
printf '#pragma once\nint Drive();\n' > "$work/run/Driver.h"
printf '#include "text/Names.h"\nint Walk();\n' > "$work/scan/Walker.cpp"
printf '#pragma once\n' > "$work/text/Names.h"
python3 "$CHECK" "$work" || fail "a downward include was refused"

printf '#include "run/Driver.h"\nint Walk() { return Drive(); }\n' > "$work/scan/Walker.cpp"
if python3 "$CHECK" "$work" 2> "$work/err"; then fail "an upward include passed"; fi
grep -q 'scan/Walker.cpp:1: scan/ includes the higher layer run/' "$work/err" || fail "message: $(cat "$work/err")"

printf '#include "../run/Driver.h"\n' > "$work/scan/Walker.cpp"
if python3 "$CHECK" "$work" 2> "$work/err"; then fail "a relative include passed"; fi
grep -q 'relative include' "$work/err" || fail "message: $(cat "$work/err")"

# The build's include roots (cmake/Layers.cmake): a lower layer's library does not see a
# higher layer's folder, so the same upward include does not compile; downward it does.
printf '#include "text/Names.h"\nint Walk() { return 0; }\n' > "$work/scan/Walker.cpp"
printf 'int Drive() { return 0; }\n' > "$work/run/Driver.cpp"
printf 'int Name() { return 0; }\n' > "$work/text/Names.cpp"
cat > "$work/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.25)
project(layers CXX)
include($ROOT/cmake/Layers.cmake)
kartolin_layer(text SOURCES text/Names.cpp)
kartolin_layer(scan LINKS kartolin_text SOURCES scan/Walker.cpp)
kartolin_layer(run LINKS kartolin_scan SOURCES run/Driver.cpp)
CMAKE
cmake -S "$work" -B "$work/build" -G Ninja > "$work/log" 2>&1 || fail "configure: $(cat "$work/log")"
cmake --build "$work/build" > "$work/log" 2>&1 || fail "a downward include did not build: $(cat "$work/log")"
printf '#include "run/Driver.h"\nint Walk() { return Drive(); }\n' > "$work/scan/Walker.cpp"
if cmake --build "$work/build" > "$work/log" 2>&1; then fail "an upward include compiled"; fi
grep -q 'run/Driver.h: No such file' "$work/log" || fail "compiler message: $(cat "$work/log")"
echo "layer order: ok"
