#!/usr/bin/env bash
# Runs the Windows build's tests under Wine: the unit tests of every test_*.exe, then the
# unattended runs of compare_listings.sh against the Linux program.
#   run_under_wine.sh WINDOWS_BUILD_DIR LINUX_KARTOLIN
# Wine gets a fresh prefix in a temporary directory, TZ=UTC and the en-US locale, and a
# drive K: whose volume label is "WORK DISK" (Wine reads a drive's label from the file
# .windows-label at its root); drive C: of the fresh prefix has no label. With
# KARTOLIN_KEEP_WINE_WORK set, the prefix and every listing stay for a look afterwards.
set -euo pipefail

# Wine shows windows only on a display: the Find-window test's stand-in search window gets
# a virtual X server of its own (the program under test needs none).
if [ -z "${KARTOLIN_WINE_XVFB:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
  export KARTOLIN_WINE_XVFB=1
  exec xvfb-run -a bash "$0" "$@"
fi

windows_dir=$(cd "$1" && pwd)
linux_kartolin=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
source_dir=$(cd "$(dirname "$0")/../.." && pwd)

work=$(mktemp -d /tmp/KtWine.XXXXXX)
cleanup() {
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "${KARTOLIN_KEEP_WINE_WORK:-}" ]; then
    echo "kept $work"
  else
    rm -rf "$work"
  fi
}
trap cleanup EXIT

export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="   # no Mono or Gecko installers in a test prefix
export TZ=UTC
export LC_ALL=en_US.UTF-8
unset WAYLAND_DISPLAY
[ -n "${KARTOLIN_WINE_XVFB:-}" ] || unset DISPLAY

echo "== Wine prefix in $WINEPREFIX"
wineboot --init >/dev/null 2>&1 || true
wineserver -w

mkdir -p "$work/labelled"
printf 'WORK DISK\n' >"$work/labelled/.windows-label"
ln -sfn "$work/labelled" "$WINEPREFIX/dosdevices/k:"
mkdir -p "$work/exchange"
export KARTOLIN_TEST_LABELLED_DRIVE=K:
export KARTOLIN_TEST_LABEL="WORK DISK"
export KARTOLIN_TEST_EXCHANGE_DIR="Z:$(echo "$work/exchange" | tr / '\\')"

status=0
echo "== unit tests under Wine"
for exe in "$windows_dir"/tests/windows/test_*.exe; do
  name=$(basename "$exe" .exe)
  folder="$source_dir/tests/${name#test_}"
  skipped=$(awk -v p="${name#test_}" '$1 == p { printf "%s%s", sep, $2; sep = ":" }' \
    "$source_dir/tests/windows/posix_rules.txt")
  if (cd "$folder" && wine "$exe" --gtest_brief=1 "--gtest_filter=*${skipped:+-$skipped}" >"$work/$name.log" 2>&1); then
    echo "PASS $name ($(grep -ao 'PASSED.*' "$work/$name.log" | head -1))"
  else
    echo "FAIL $name"
    cat "$work/$name.log"
    status=1
  fi
done

echo "== unattended runs: Windows against Linux"
if ! bash "$source_dir/tests/windows/compare_listings.sh" "$windows_dir/kartolin.exe" "$linux_kartolin" \
    "$work/exchange"; then
  status=1
fi
exit $status
