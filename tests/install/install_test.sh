#!/usr/bin/env bash
# `cmake --install` puts the program, its data directory, the desktop entry with its icon
# and the manual page under the prefix, and the installed program finds its data there.
set -euo pipefail
kartolin=$1
build=$(dirname "$kartolin")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cmake --install "$build" --prefix "$work/prefix" > "$work/install.log" 2>&1 || { cat "$work/install.log"; fail "cmake --install"; }
p=$work/prefix
for f in bin/kartolin share/kartolin/english.ini share/kartolin/deutsch.ini share/kartolin/nederlands.ini \
         share/kartolin/kartol40.html share/applications/kartolin.desktop \
         share/icons/hicolor/scalable/apps/kartolin.svg share/man/man1/kartolin.1 \
         share/metainfo/org.kartolin.Kartolin.metainfo.xml share/doc/kartolin/copyright \
         share/doc/kartolin/changelog.gz; do
  [ -s "$p/$f" ] || fail "missing $f"
done
grep -q '^Exec=kartolin' "$p/share/applications/kartolin.desktop" || fail "the desktop entry does not start kartolin"
grep -q '^Icon=kartolin' "$p/share/applications/kartolin.desktop" || fail "the desktop entry has no icon"
grep -q -- '-filter\\-file' "$p/share/man/man1/kartolin.1" || fail "the manual page lacks the options"
man -l "$p/share/man/man1/kartolin.1" > /dev/null 2>&1 || ! command -v man > /dev/null || fail "man cannot read the page"

# The installed program takes its texts from share/kartolin (not the source tree).
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset KARTOLIN_DATA_DIR
mkdir -p "$work/tree" && : > "$work/tree/a.txt"
"$p/bin/kartolin" -t t -o - -g "$work/tree" > "$work/out" || fail "the installed program does not run"
grep -q "^Directory " "$work/out" || fail "the installed program did not find its language file"
# With Qt, the windows, printing and PDF files are the program in libexec/kartolin, which
# the installed kartolin hands them to; it finds the same data directory.
if [ -x "$build/kartolin-gui" ]; then
  [ -x "$p/libexec/kartolin/kartolin-gui" ] || fail "missing libexec/kartolin/kartolin-gui"
  "$p/bin/kartolin" -t d -o "$work/list.pdf" -g "$work/tree" || fail "the installed program writes no PDF"
  head -c 5 "$work/list.pdf" | grep -q '%PDF-' || fail "the installed program's PDF is no PDF"
fi
echo "1 passed, 0 failed"
