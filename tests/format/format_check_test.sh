#!/usr/bin/env bash
# The sources follow .clang-format: clang-format would change nothing in any C++ file of
# ours. The check itself is shown to catch a file that does not follow it.
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
cd "$ROOT"
fail() { echo "FAIL: $*" >&2; exit 1; }
command -v clang-format > /dev/null || fail "clang-format is not installed (scripts/install-deps.sh installs it)"

if git rev-parse --is-inside-work-tree > /dev/null 2>&1; then
  mapfile -t files < <(git ls-files '*.cpp' '*.h' | grep -v '^tests/fuzz/corpus/')
else
  mapfile -t files < <(find app findimport lang listing output platform printer run scan settings text ui tests \
                         \( -name '*.cpp' -o -name '*.h' \) -not -path 'tests/fuzz/corpus/*')
fi
[ ${#files[@]} -gt 0 ] || fail "no sources found"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# A file against the style: the same check must refuse it.
cp .clang-format "$work/.clang-format"
printf 'int  f( int x ){return x;}\n' > "$work/bad.cpp"
if clang-format --dry-run --Werror "$work/bad.cpp" 2> /dev/null; then fail "a misformatted file passed the check"; fi

if ! clang-format --dry-run --Werror "${files[@]}" 2> "$work/report"; then
  grep -E '^[^ ]+:[0-9]+:[0-9]+: error' "$work/report" | cut -d: -f1 | sort -u | head -n 20 >&2
  fail "the files above do not follow .clang-format: run clang-format -i on them"
fi
echo "format: ok (${#files[@]} files)"
