#!/usr/bin/env bash
# Printing to a real CUPS queue: a private scheduler (its own configuration, socket and
# spool in a temporary directory) with two queues whose device writes each job to a file
# through the generic PDF driver. `kartolin -t p` prints a listing to the default queue,
# then to the queue named by the stored PrinterName; each job's file is read back with
# pdftotext. The scheduler is stopped by its PID at the end.
#
# Usage: cups_print_test.sh KARTOLIN_BINARY
set -euo pipefail

kartolin=$1
fail() { echo "FAIL: $*" >&2; exit 1; }

for tool in cupsd lpadmin lpstat pdftotext; do
  command -v "$tool" >/dev/null || [ -x "/usr/sbin/$tool" ] ||
    fail "$tool is missing: install cups, cups-filters and poppler-utils (scripts/install-deps.sh)"
done
export PATH="$PATH:/usr/sbin"
ppd=lsb/usr/cupsfilters/Generic-PDF_Printer-PDF.ppd
[ -f /usr/share/ppd/cupsfilters/Generic-PDF_Printer-PDF.ppd ] || fail "the generic PDF driver of cups-filters is missing"

dir=$(mktemp -d "${TMPDIR:-/tmp}/kartolin-cups.XXXXXX")
cupsd_pid=""
cleanup() {
  if [ -n "$cupsd_pid" ]; then
    kill "$cupsd_pid" 2>/dev/null || true
    wait "$cupsd_pid" 2>/dev/null || true
  fi
  rm -rf "$dir"
}
trap cleanup EXIT

# shellcheck source=../support/private_cupsd.sh
. "$(cd "$(dirname "$0")" && pwd)/../support/private_cupsd.sh"
start_private_cupsd "$dir"
mkdir -p "$dir"/{out,home,config,data,runtime}
chmod 0700 "$dir/runtime"

add_private_queue KartolinDefault -v "file://$dir/out/default.pdf" -m "$ppd"
add_private_queue KartolinSecond -v "file://$dir/out/second.pdf" -m "$ppd"
lpadmin -d KartolinDefault || fail "lpadmin cannot make KartolinDefault the default queue"

# A small tree to list, with fixed times.
tree="$dir/tree"
mkdir -p "$tree/docs"
for i in 1 2 3; do printf 'report %s\n' "$i" >"$tree/report-$i.txt"; done
printf 'notes\n' >"$tree/docs/notes.md"
touch -d '2023-01-02 09:15' "$tree"/report-*.txt "$tree/docs/notes.md" "$tree/docs" "$tree"

export HOME="$dir/home" XDG_CONFIG_HOME="$dir/config" XDG_DATA_HOME="$dir/data" XDG_RUNTIME_DIR="$dir/runtime"
export TZ=UTC LC_ALL=C.UTF-8
# In the sanitizer build: libcups leaks a little of its own, which is not ours to report.
export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$(cd "$(dirname "$0")" && pwd)/lsan-cups.supp:print_suppressions=0"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# Waits until the queue has completed a job and its file is there and stable.
wait_for_job() {
  local queue=$1 file=$2 size=-1
  for _ in $(seq 1 300); do
    if [ -n "$(lpstat -W completed -o "$queue" 2>/dev/null)" ] && [ -s "$file" ]; then
      local now
      now=$(stat -c %s "$file")
      [ "$now" = "$size" ] && return 0
      size=$now
    fi
    sleep 0.2
  done
  lpstat -W all -o >&2 || true
  cat "$dir/log/error_log" >&2 2>/dev/null || true
  fail "no completed job on $queue"
}

check_listing() {
  local file=$1 text
  text=$(pdftotext -layout "$file" -) || fail "pdftotext cannot read $file"
  grep -qF "Kartolin - " <<<"$text" || fail "no header in $file"
  grep -qF "$tree" <<<"$text" || fail "the header does not name $tree"
  grep -qF "Directory $tree/docs" <<<"$text" || fail "no heading of $tree/docs"
  for name in report-1.txt report-2.txt report-3.txt notes.md; do
    grep -qF "$name" <<<"$text" || fail "$name is not listed"
  done
  grep -qE "^ *- 1 -" <<<"$text" || fail "no footer with the page number"
  grep -qE "5 files in 2 directories, " <<<"$text" || fail "no totals line"
  grep -qF " free of " <<<"$text" || fail "no free-space line"

  # The driver cannot reach a strip along each edge (the PPD's imageable area: 18 pt left,
  # 36 pt top on A4); the listing still stands at its margins from the edges of the sheet:
  # the directory heading 20 mm (56.69 pt) from the left, the header 15 mm (42.52 pt) from
  # the top.
  local boxes box
  boxes=$(pdftotext -bbox "$file" -) || fail "pdftotext -bbox cannot read $file"
  box=$(grep -m1 '>Directory</word>' <<<"$boxes") || fail "no word box for the heading"
  awk -v box="$box" 'BEGIN {
    match(box, /xMin="[0-9.]+"/); x = substr(box, RSTART + 6, RLENGTH - 7) + 0
    if (x < 56.19 || x > 57.19) { print "heading at " x " pt, not 56.69 pt from the left edge"; exit 1 }
  }' || fail "the left margin is not measured from the sheet's edge"
  box=$(grep -m1 '>Kartolin</word>' <<<"$boxes") || fail "no word box for the header"
  awk -v box="$box" 'BEGIN {
    match(box, /yMin="[0-9.]+"/); y = substr(box, RSTART + 6, RLENGTH - 7) + 0
    if (y < 41.52 || y > 43.52) { print "header at " y " pt, not 42.52 pt from the top edge"; exit 1 }
  }' || fail "the top margin is not measured from the sheet's edge"
}

# 1. No printer named: the default queue.
"$kartolin" -t p -g -d "$tree" || fail "kartolin -t p exited with $?"
wait_for_job KartolinDefault "$dir/out/default.pdf"
check_listing "$dir/out/default.pdf"
[ ! -e "$dir/out/second.pdf" ] || fail "the listing also went to the second queue"

# 2. The stored PrinterName chooses the queue.
mkdir -p "$XDG_CONFIG_HOME/kartolin"
printf '[Settings]\nPrinterName=KartolinSecond\n' >"$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"
"$kartolin" -t p -g -d "$tree" || fail "kartolin -t p to KartolinSecond exited with $?"
wait_for_job KartolinSecond "$dir/out/second.pdf"
check_listing "$dir/out/second.pdf"

# 3. Margins that leave no room (Inches on with the millimetre values): refused, exit 1,
#    and no job reaches the queue.
jobs_before=$(lpstat -W all -o KartolinSecond 2>/dev/null | wc -l)
printf '[Settings]\nPrinterName=KartolinSecond\nInches=True\n' >"$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"
status=0
err=$("$kartolin" -t p -g -d "$tree" 2>&1 >/dev/null) || status=$?
[ "$status" = 1 ] || fail "margins without room: exit $status, not 1"
grep -qF "The margins leave no room to print" <<<"$err" || fail "margins without room: no message ($err)"
sleep 1
jobs_after=$(lpstat -W all -o KartolinSecond 2>/dev/null | wc -l)
[ "$jobs_after" = "$jobs_before" ] || fail "margins without room: a job reached the queue"

# 4. The print preview of the window (test_ui_qt's PreviewTest): its pages equal the PDF's,
#    and Print sends them to the queue.
test_ui=$(dirname "$kartolin")/tests/test_ui_qt
[ -x "$test_ui" ] || fail "no $test_ui to run the preview with"
rm -f "$dir/out/second.pdf"
QT_QPA_PLATFORM=offscreen KARTOLIN_PREVIEW_QUEUE=KartolinSecond KARTOLIN_PREVIEW_PAGES="$dir/preview-pages" \
  "$test_ui" --gtest_filter='PreviewTest.*' >"$dir/preview.log" 2>&1 || { cat "$dir/preview.log" >&2; fail "the preview test failed"; }
grep -q "SKIPPED" "$dir/preview.log" && fail "the preview test was skipped"
wait_for_job KartolinSecond "$dir/out/second.pdf"
printed=$(pdfinfo "$dir/out/second.pdf" | sed -n 's/^Pages: *//p')
[ "$printed" = "$(cat "$dir/preview-pages")" ] || fail "the preview showed $(cat "$dir/preview-pages") pages, $printed were printed"
text=$(pdftotext -layout "$dir/out/second.pdf" -)
grep -qF "Preview of " <<<"$text" || fail "the printed preview has no header"
grep -qF "preview-file-189.txt" <<<"$text" || fail "the printed preview lacks its last file"

echo "PASS: listings printed through a private CUPS scheduler"
