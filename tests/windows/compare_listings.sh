#!/usr/bin/env bash
# Unattended runs of the Windows program (under Wine) and of the Linux program over one
# fixture tree, compared where the platforms agree: structure, names, sizes, dates and
# totals of every listing style in every file type. What differs by platform is taken out
# first: the root path and the separator, the free-space line (another moment), and the
# character set of plain-text files (Windows writes them in the ANSI code page).
#   compare_listings.sh KARTOLIN_EXE LINUX_KARTOLIN EXCHANGE_DIR
# EXCHANGE_DIR holds windows.ktf, a filter file the Windows tests wrote, which the Linux
# program then runs.
set -euo pipefail

exe=$1
linux=$2
exchange=$3
base=$(dirname "$exchange")

tree="$base/Tree"
# The Linux program lists the same tree through a link whose path is as long as the
# Windows one ("Z:" more), so that padded columns line up alike.
linux_root="$base/ABTree"
windows_root_typed="Z:$(echo "$tree" | tr / '\\')"
out="$base/out"
mkdir -p "$tree" "$out"
ln -sfn Tree "$linux_root"

stamp() { touch -h -d "$2" "$tree/$1"; }
mk() {  # mk PATH SIZE DATE
  mkdir -p "$(dirname "$tree/$1")"
  truncate -s "$2" "$tree/$1"
  stamp "$1" "$3"
}
mk "Alpha.txt" 0 "2023-04-01 10:00 UTC"
mk "Beta Notes.md" 999 "2022-11-05 17:45 UTC"
mk "Gamma.doc" 12345 "2021-07-04 23:59 UTC"
mk "Delta.bin" 10485760 "2020-02-29 12:30 UTC"
mk ".Hidden.txt" 5 "2020-05-05 05:05 UTC"  # hidden on both: a dot file, as Wine shows it
mk "Docs/Guide.txt" 1000 "2022-06-30 06:15 UTC"
mk "Docs/Readme.txt" 4321 "2023-01-10 08:00 UTC"
mk "Docs/Über.txt" 77 "2023-03-01 12:00 UTC"
mk "Src Code/Main.cpp" 2048 "2023-05-20 20:20 UTC"
mk "Src Code/Ωmega.txt" 3 "2023-05-21 21:21 UTC"
mkdir -p "$tree/Empty"
for d in Docs "Src Code" Empty .; do stamp "$d" "2023-04-04 04:04 UTC"; done

windows_root="Z:\\Tmp\\$(basename "$base")\\Tree"  # the path in display case

status=0
fail() {
  echo "FAIL $*"
  status=1
}

# A filter file as a Linux editor leaves it: LF line ends, UTF-8.
filter() {  # filter FORMAT ORDERBY
  printf '[Kartolin 3.5]\nHeader=Listing of %%p (%%g)\nFooter=\nFormat=%s\nFilter=1001\nFilterName=*.*\nAttr=22002\nOrderBy=%s\nOrderAZ=True\nFShow=10110\nTShow=1111\n' "$1" "$2" >"$out/linux.ktf"
}

# HTML anchors hold the path with every byte but letters, digits, "-._~" and "/" encoded;
# on Windows in lower case. The comparison then reads all anchors in lower case.
anchor() {  # anchor PATH PLATFORM
  python3 -c 'import sys, urllib.parse
path = sys.argv[1].lower() if sys.argv[2] == "windows" else sys.argv[1]
print(urllib.parse.quote(path, safe="/-._~"), end="")' "$1" "$2"
}

normalise() {  # normalise FILE ROOT TYPE PLATFORM
  local text
  if [ "$4" = windows ] && [ "$3" != h ] && [ "$3" != x ]; then
    text=$(iconv -f CP1252 -t UTF-8 "$1")
  else
    text=$(cat "$1")
  fi
  if [ "$4" = linux ] && [ "$3" != h ] && [ "$3" != x ]; then
    text=${text//Ωmega/?mega}  # the ANSI code page has no Omega
  fi
  text=${text//"$2"/ROOT}
  text=${text//"$(anchor "$2" "$4")"/ROOT}
  if [ "$3" = h ]; then
    text=$(printf '%s' "$text" | sed -E "s/((name|id|href)='[^']*')/\\L\\1/g")
  fi
  if [ "$4" = windows ]; then
    text=$(printf '%s' "$text" | sed 's|\\|/|g; s|%5[Cc]|/|g')
  fi
  printf '%s\n' "$text" | grep -v ' free of ' || true
}

for format in 0 1 2 3 4; do
  for type in t a c h x; do
    for order in 1 3; do
      filter "$format" "$order"
      name="f$format-$type-o$order"
      "$linux" -f "$out/linux.ktf" -d "$linux_root" -t "$type" -o "$out/$name.linux" -g 2>"$out/$name.linux.err" ||
        fail "$name: the Linux run failed: $(cat "$out/$name.linux.err")"
      wine "$exe" /f "Z:$(echo "$out/linux.ktf" | tr / '\\')" /d "$windows_root_typed" /t "$type" \
        /o "Z:$(echo "$out/$name.win" | tr / '\\')" /g 2>"$out/$name.win.err" ||
        fail "$name: the Windows run failed: $(cat "$out/$name.win.err")"
      linux_file=$(ls "$out/$name.linux"* | grep -v '\.err$' | head -1)
      windows_file=$(ls "$out/$name.win"* | grep -v '\.err$' | head -1)
      if ! diff <(normalise "$linux_file" "$linux_root" "$type" linux) \
                <(normalise "$windows_file" "$windows_root" "$type" windows) >"$out/$name.diff"; then
        fail "$name: the listings differ"
        cat "$out/$name.diff"
      fi
    done
  done
done

# The ANSI code page: plain text holds "?" for a character it lacks and the code page's
# own byte for one it has; HTML and XML stay UTF-8.
grep -q 'Ωmega.txt' "$out/f1-h-o1.win" || fail "HTML lost a character"
grep -q '?mega.txt' "$out/f1-t-o1.win" || fail "plain text should show ? for a character outside the code page"
grep -q $'\xDCber.txt' "$out/f1-t-o1.win" || fail "plain text should hold Ü as the code page's byte"

# A filter file the Windows tests wrote, run by the Linux program.
if [ -f "$exchange/windows.ktf" ]; then
  "$linux" -f "$exchange/windows.ktf" -d "$linux_root" -t t -o - -g >"$out/exchange.txt" 2>&1 ||
    fail "the Linux program cannot run the Windows filter file: $(cat "$out/exchange.txt")"
  grep -q "^Written on Windows — $linux_root" "$out/exchange.txt" || fail "the Windows header did not arrive"
  grep -q "Guide.txt" "$out/exchange.txt" || fail "the tree listing of the Windows filter file is missing"
  if grep -q "Main.cpp\|Gamma.doc" "$out/exchange.txt"; then fail "the name filter *.txt of the Windows file was lost"; fi
else
  fail "the Windows tests wrote no filter file into $exchange"
fi

# A directory link that leads back up (real\up -> ..): Wine shows a Unix link to a
# directory as a plain directory, with nothing to tell it from one. The walk enters no
# directory whose volume and file ID are those of a directory above it, so the loop ends;
# the link is listed, not walked, and the run says so.
loop="$base/Loop"
mkdir -p "$loop/real"
: >"$loop/real/inside.txt"
ln -sfn .. "$loop/real/up"
printf '[Kartolin 3.5]\nFormat=1\nHeader=%%p\n' >"$out/loop.ktf"
if timeout 120 wine "$exe" /f "Z:$(echo "$out/loop.ktf" | tr / '\\')" /d "Z:$(echo "$loop" | tr / '\\')" /t t \
    /o "Z:$(echo "$out/loop.txt" | tr / '\\')" /g 2>"$out/loop.err"; then
  # Names in display case: "Inside.txt", "Up".
  [ "$(grep -aic 'inside.txt' "$out/loop.txt")" -eq 1 ] || fail "the link loop was walked: $(head -c 600 "$out/loop.txt")"
  grep -aiq '^up  ' "$out/loop.txt" || fail "the looping link is not listed: $(head -c 600 "$out/loop.txt")"
  grep -aiq 'Directory .*\\real\\up' "$out/loop.txt" && fail "the looping link was entered"
  grep -aq 'leads back' "$out/loop.err" || fail "the run did not say that it left the loop: $(cat "$out/loop.err")"
else
  fail "the listing of a link loop failed or did not end: $(head -c 300 "$out/loop.err")"
fi

if [ $status -eq 0 ]; then
  echo "PASS compare_listings (5 styles x 5 file types x 2 orders, the filter-file exchange, a link loop)"
fi
exit $status
