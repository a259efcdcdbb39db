#!/usr/bin/env bash
# Unattended runs as a user, a script and an attacker would start them, each with the exit
# status, the standard error and the files it leaves: directories that cannot be opened,
# outputs that are directories, descriptors or inputs, a full disk, list files that never
# end, signals, closed descriptors, hostile names on a real terminal, homes that are not
# the user's, and texts in the user's language. $1: the kartolin binary.
set -u
KARTOLIN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kartolin-unattended-XXXXXX")
trap 'chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" XDG_DATA_HOME="$WORK/home/data"
export XDG_RUNTIME_DIR="$WORK/home/runtime" KARTOLIN_DATA_DIR="$HERE/../../resources"
export TZ=UTC LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
TRY="Try 'kartolin --help' for more information."

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# check NAME STATUS EXPECTED-STATUS STDERR-FILE EXPECTED-STDERR
check() {
    local name=$1 status=$2 want=$3 errfile=$4 wanterr=$5
    [ "$status" -eq "$want" ] || fail "$name: exit status $status, expected $want ($(head -c 300 "$errfile"))"
    local err
    err=$(cat "$errfile")
    [ "$err" = "$wanterr" ] || fail "$name: standard error
  got:      $(printf '%q' "$err")
  expected: $(printf '%q' "$wanterr")"
}
# no temporary file of a listing is left beside its name
no_leftovers() { [ -z "$(compgen -G "$1/.*.kartolin-*")" ] || fail "$2: a temporary file is left: $(compgen -G "$1/.*.kartolin-*")"; }

T="$WORK/t"
mkdir -p "$T/data/sub" "$T/other" "$T/sub"
printf 'hello' >"$T/data/notes.txt"
printf 'abc' >"$T/data/sub/deep.txt"
printf 'x' >"$T/other/elsewhere.txt"
cd "$T" || exit 1

# --- a directory that cannot be opened fails, and leaves no output --------------------------
"$KARTOLIN" -t t -o out -g "$T/typo" >/dev/null 2>"$WORK/err"
check "missing -d" $? 1 "$WORK/err" "kartolin: cannot open directory $T/typo: No such file or directory"
[ ! -e out.txt ] || fail "missing -d: out.txt was written"

printf '[Kartolin 3.5]\r\nPath=/no/such/dir\r\n' >"$T/nodir.ktf"
"$KARTOLIN" -f "$T/nodir.ktf" -t t -o out -g >/dev/null 2>"$WORK/err"
check "filter file's Path missing" $? 1 "$WORK/err" "kartolin: cannot open directory /no/such/dir: No such file or directory"
[ ! -e out.txt ] || fail "filter file's Path missing: out.txt was written"

printf '[Kartolin 3.5]\r\nPath=%s\r\n' "$T/data/notes.txt" >"$T/file.ktf"
"$KARTOLIN" -f "$T/file.ktf" -t t -o out -g >/dev/null 2>"$WORK/err"
check "Path is a file" $? 1 "$WORK/err" "kartolin: cannot open directory $T/data/notes.txt: Not a directory"

mkdir -p "$XDG_CONFIG_HOME/kartolin"
printf '[Settings]\nPath=%s\n' "$T/gone" >"$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"
"$KARTOLIN" -t t -o out -g >/dev/null 2>"$WORK/err"
check "stored Path missing" $? 1 "$WORK/err" "kartolin: cannot open directory $T/gone: No such file or directory"
rm -f "$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"

# --- outputs ------------------------------------------------------------------------------
"$KARTOLIN" -t t -o /dev/stdout -g "$T/data" >"$WORK/redirected.txt" 2>"$WORK/err"
check "-o /dev/stdout into a file" $? 0 "$WORK/err" ""
grep -q notes.txt "$WORK/redirected.txt" || fail "-o /dev/stdout: the listing is not in the redirected file"
[ ! -e /dev/stdout.txt ] || fail "-o /dev/stdout: /dev/stdout.txt was written"

"$KARTOLIN" -t t -o /proc/self/fd/3 -g "$T/data" 3>"$WORK/fd3.txt" 2>"$WORK/err"
check "-o /proc/self/fd/3" $? 0 "$WORK/err" ""
grep -q notes.txt "$WORK/fd3.txt" || fail "-o /proc/self/fd/3: the listing is not on descriptor 3"

"$KARTOLIN" -t t -o sub/ -g "$T/data" 2>"$WORK/err"
check "-o dir/" $? 2 "$WORK/err" "kartolin: The output \"sub/\" is a directory.
$TRY"
[ ! -e sub/.txt ] || fail "-o dir/: sub/.txt was written"

"$KARTOLIN" -t t -o sub -g "$T/data" 2>"$WORK/err"
check "-o existing directory" $? 2 "$WORK/err" "kartolin: The output \"sub\" is a directory.
$TRY"
[ ! -e sub.txt ] || fail "-o existing directory: sub.txt was written"

printf '%s\n' "$T/data/notes.txt" >"$T/paths.txt"
cp "$T/paths.txt" "$WORK/paths.before"
"$KARTOLIN" -d paths.txt -o paths.txt -g 2>"$WORK/err"
check "-d paths.txt -o paths.txt" $? 1 "$WORK/err" "kartolin: paths.txt: input file is output file"
cmp -s "$T/paths.txt" "$WORK/paths.before" || fail "-d paths.txt -o paths.txt: the list file was changed"

printf '[Kartolin 3.5]\r\nPath=%s\r\n' "$T/data" >"$T/mine.ktf"
cp "$T/mine.ktf" "$WORK/mine.before"
"$KARTOLIN" -f mine.ktf -o mine.ktf -t t -g 2>"$WORK/err"
check "-f mine.ktf -o mine.ktf" $? 1 "$WORK/err" "kartolin: mine.ktf: input file is output file"
cmp -s "$T/mine.ktf" "$WORK/mine.before" || fail "-f mine.ktf -o mine.ktf: the filter file was changed"

# The old file's mode is kept, a new one gets the umask's; a symlink is written through.
printf 'old\n' >"$T/kept.txt" && chmod 640 "$T/kept.txt"
"$KARTOLIN" -t t -o kept.txt -g "$T/data" 2>"$WORK/err"
check "-o an existing file" $? 0 "$WORK/err" ""
[ "$(stat -c %a "$T/kept.txt")" = 640 ] || fail "-o an existing file: mode $(stat -c %a "$T/kept.txt"), expected 640"
grep -q notes.txt "$T/kept.txt" || fail "-o an existing file: not replaced"
(umask 027 && "$KARTOLIN" -t t -o new.txt -g "$T/data")
[ "$(stat -c %a "$T/new.txt")" = 640 ] || fail "-o a new file under umask 027: mode $(stat -c %a "$T/new.txt")"
printf 'old\n' >"$T/real.txt" && ln -s real.txt "$T/link.txt"
"$KARTOLIN" -t t -o link.txt -g "$T/data" 2>"$WORK/err"
check "-o a symlink" $? 0 "$WORK/err" ""
[ -L "$T/link.txt" ] || fail "-o a symlink: the link was replaced by a file"
grep -q notes.txt "$T/real.txt" || fail "-o a symlink: its target holds no listing"
no_leftovers "$T" "outputs"

# --- a full disk keeps the previous listing -------------------------------------------------
BIG="$WORK/big"
for d in $(seq 1 20); do
    mkdir -p "$BIG/folder$d"
    (cd "$BIG/folder$d" && seq -f 'entry-%05g.dat' 1 200 | xargs touch)
done
for t in t h x; do
    printf 'the previous listing\n' >"$WORK/full.$t"
    # RLIMIT_FSIZE of 16 KiB; SIGXFSZ ignored, so the write fails with EFBIG.
    (trap '' XFSZ; ulimit -f 16; "$KARTOLIN" -t "$t" -o "$WORK/full.$t" -g "$BIG") 2>"$WORK/err"
    check "-t $t onto a full disk" $? 1 "$WORK/err" "kartolin: cannot write $WORK/full.$t: File too large"
    [ "$(cat "$WORK/full.$t")" = "the previous listing" ] || fail "-t $t onto a full disk: the previous listing is lost"
done
no_leftovers "$WORK" "full disk"
# A small file system that fills up.
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    mkdir -p "$WORK/small"
    unshare -m sh -c 'mount -t tmpfs -o size=64k tmpfs "$1" && printf "the previous listing\n" >"$1/full.txt" &&
        "$2" -t t -o "$1/full.txt" -g "$3"; echo "status $?"; cat "$1/full.txt"; ls -a "$1"' \
        sh "$WORK/small" "$KARTOLIN" "$BIG" >"$WORK/out" 2>"$WORK/err"
    check "-t t onto a full tmpfs" 0 0 "$WORK/err" "kartolin: cannot write $WORK/small/full.txt: No space left on device"
    [ "$(cat "$WORK/out")" = "status 1
the previous listing
.
..
full.txt" ] || fail "-t t onto a full tmpfs: $(cat "$WORK/out")"
fi

# --- list files ---------------------------------------------------------------------------
timeout 10 "$KARTOLIN" -t t -o out -g -d /dev/zero 2>"$WORK/err"
check "-d /dev/zero" $? 1 "$WORK/err" "kartolin: cannot read /dev/zero: not a regular file or pipe"
[ ! -e out.txt ] || fail "-d /dev/zero: out.txt was written"

printf '[Kartolin 3.5]\r\nFormat=6\r\nPath=/dev/zero\r\n' >"$T/zero.ktf"
timeout 10 "$KARTOLIN" -f "$T/zero.ktf" -t t -o - -g 2>"$WORK/err" >/dev/null
check "filter file with Format=6 and Path=/dev/zero" $? 1 "$WORK/err" \
    "kartolin: cannot open directory /dev/zero: Not a directory"

long=$(head -c 70000 /dev/zero | tr '\0' a)
printf '%s\n%s\n%s\n' "$T/data/notes.txt" "$T/data/missing.txt" "$long" >"$T/list.txt"
"$KARTOLIN" -t t -o - -g "$T/list.txt" >"$WORK/out" 2>"$WORK/err"
check "list file with a stale and an overlong line" $? 0 "$WORK/err" \
    "kartolin: $T/list.txt, line 2: no file or directory \"$T/data/missing.txt\"
kartolin: $T/list.txt, line 3: longer than 65536 bytes; the rest of the line is left out
kartolin: $T/list.txt, line 3: no file or directory \"${long:0:65536}\""
grep -q notes.txt "$WORK/out" || fail "list file: the existing line is not listed"

# A list file written on Windows: a Windows-1252 line, and one in UTF-16 with its mark.
printf 'x' >"$T/data/Caf"$'\xc3\xa9'".txt"
printf '%s/data/Caf\xe9.txt\r\n' "$T" >"$T/ansi.lst"
"$KARTOLIN" -t t -o - -g "$T/ansi.lst" >"$WORK/out" 2>"$WORK/err"
check "Windows-1252 list file" $? 0 "$WORK/err" ""
grep -q $'Caf\xc3\xa9.txt' "$WORK/out" || fail "Windows-1252 list file: Café.txt is not listed"
printf '%s/data/Caf\xc3\xa9.txt\r\n' "$T" | iconv -f UTF-8 -t UTF-16 >"$T/utf16.lst"
"$KARTOLIN" -t t -o - -g "$T/utf16.lst" >"$WORK/out" 2>"$WORK/err"
check "UTF-16 list file" $? 0 "$WORK/err" ""
grep -q $'Caf\xc3\xa9.txt' "$WORK/out" || fail "UTF-16 list file: Café.txt is not listed"

printf '%s\n' "$T/data/notes.txt" | "$KARTOLIN" -t t -o - -g -d - >"$WORK/out" 2>"$WORK/err"
check "list file on standard input" $? 0 "$WORK/err" ""
grep -q notes.txt "$WORK/out" || fail "list file on standard input: nothing listed"

# A list read from a pipe that never ends answers Ctrl-C.
mkfifo "$WORK/list.fifo"
"$KARTOLIN" -t t -o - -g -d "$WORK/list.fifo" >/dev/null 2>"$WORK/err" &
pid=$!
exec 7>"$WORK/list.fifo"
sleep 0.3
kill -INT "$pid"
wait "$pid"
check "Ctrl-C while the list file's pipe is silent" $? 130 "$WORK/err" ""
exec 7>&-

# 20,000 stale lines in a folder of 1,780 entries are reported, not searched for each time.
mkdir -p "$WORK/many"
(cd "$WORK/many" && seq -f 'name-%04g.txt' 1 1780 | xargs touch)
seq -f "$WORK/many/Stale-%05g.TXT" 1 20000 >"$WORK/stale.lst"
"$KARTOLIN" -t t -o - -g "$WORK/stale.lst" >/dev/null 2>"$WORK/err"
status=$?
[ "$status" -eq 0 ] || fail "20,000 stale lines: exit status $status"
[ "$(grep -c 'no file or directory' "$WORK/err")" -eq 20000 ] || fail "20,000 stale lines: not each reported"

# --- signals ------------------------------------------------------------------------------
for sig in TERM HUP; do
    "$KARTOLIN" -t t -o "$WORK/signal.txt" -g -d "$WORK/list.fifo" 2>"$WORK/err" &
    pid=$!
    exec 7>"$WORK/list.fifo"
    sleep 0.3
    kill -"$sig" "$pid"
    wait "$pid"
    status=$?
    exec 7>&-
    want=$((128 + $(kill -l "$sig")))
    check "SIG$sig" "$status" "$want" "$WORK/err" ""
done
no_leftovers "$WORK" "signals"

# Ctrl-C while the output FIFO waits for its reader.
mkfifo "$WORK/out.fifo"
"$KARTOLIN" -t t -o "$WORK/out.fifo" -g "$T/data" 2>"$WORK/err" &
pid=$!
sleep 0.3
kill -INT "$pid"
wait "$pid"
check "Ctrl-C while the output FIFO waits" $? 130 "$WORK/err" ""

# --- descriptors --------------------------------------------------------------------------
# A warning (the list file's stale line) with standard error closed goes nowhere, and
# never into the listing that would otherwise have become descriptor 2.
"$KARTOLIN" -t t -o "$WORK/closed.txt" -g "$T/list.txt" 2>&-
status=$?
[ "$status" -eq 0 ] || fail "standard error closed: exit status $status"
grep -q notes.txt "$WORK/closed.txt" || fail "standard error closed: no listing"
if grep -q 'kartolin:' "$WORK/closed.txt"; then fail "standard error closed: the warning is in the listing"; fi
mkdir -p "$T/locked/inner" && chmod 000 "$T/locked/inner"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$WORK/nobody" && chown nobody:nogroup "$WORK/nobody" && chmod 700 "$WORK/nobody"
    chmod 777 "$WORK"
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$WORK/nobody" XDG_CONFIG_HOME="$WORK/nobody" \
        XDG_DATA_HOME="$WORK/nobody" XDG_RUNTIME_DIR="$WORK/nobody" \
        "$KARTOLIN" -t t -o "$WORK/nobody/listing.txt" -g "$T/locked" 2>&-
    status=$?
    [ "$status" -eq 0 ] || fail "standard error closed, a warning: exit status $status"
    if grep -q 'kartolin:' "$WORK/nobody/listing.txt"; then fail "standard error closed: the warning is in the listing"; fi
    setpriv --reuid=nobody --regid=nogroup --clear-groups -- env HOME="$WORK/nobody" XDG_CONFIG_HOME="$WORK/nobody" \
        XDG_DATA_HOME="$WORK/nobody" XDG_RUNTIME_DIR="$WORK/nobody" \
        "$KARTOLIN" -t t -o "$WORK/nobody/x.txt" -g "$T/locked/inner" 2>"$WORK/err"
    check "no permission" $? 1 "$WORK/err" "kartolin: cannot open directory $T/locked/inner: Permission denied"
    chmod 755 "$WORK"
fi

# --- names on a real terminal ---------------------------------------------------------------
name=$'no\nsuch\e[31mRED\xc2\x9bX\x9b'
# The command reaches script's shell, which may be sh: the name goes through the environment.
MISSING_DIR="$T/$name" KARTOLIN="$KARTOLIN" SHELL=/bin/sh \
    script -qec '"$KARTOLIN" -t t -o - -g -d "$MISSING_DIR"' /dev/null >"$WORK/terminal" 2>&1
if grep -q $'\e' "$WORK/terminal"; then fail "terminal: an escape character reached the terminal"; fi
grep -qF "no?such?[31mRED?X?" "$WORK/terminal" || fail "terminal: the name is not shown with ? ($(cat -v "$WORK/terminal"))"

# --- homes --------------------------------------------------------------------------------
HOME=/nonexistent XDG_DATA_HOME= XDG_CONFIG_HOME= "$KARTOLIN" -t t -o - -g "$T/data" >/dev/null 2>"$WORK/err"
check "HOME=/nonexistent" $? 0 "$WORK/err" ""
[ ! -e /nonexistent ] || fail "HOME=/nonexistent: the home was created"
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$WORK/user" && chown nobody:nogroup "$WORK/user"
    HOME="$WORK/user" XDG_DATA_HOME= XDG_CONFIG_HOME= "$KARTOLIN" -t t -o - -g "$T/data" >/dev/null 2>"$WORK/err"
    check "root with a user's HOME" $? 0 "$WORK/err" ""
    [ ! -e "$WORK/user/.local" ] || fail "root with a user's HOME: $(find "$WORK/user" -user root) left behind"
fi
"$KARTOLIN" -t t -o - -g "$T/data" >/dev/null
[ -f "$XDG_DATA_HOME/applications/kartolin-sendto.desktop" ] || fail "own home: no Send To entry"
# An entry that is already right is left as it is (the same file, not a new one); a
# changed one is written again.
entry="$XDG_DATA_HOME/applications/kartolin-sendto.desktop"
inode=$(stat -c %i "$entry")
"$KARTOLIN" -t t -o - -g "$T/data" >/dev/null
[ "$(stat -c %i "$entry")" = "$inode" ] || fail "an unchanged Send To entry was written again"
echo "# changed" >> "$entry"
"$KARTOLIN" -t t -o - -g "$T/data" >/dev/null
if grep -q "# changed" "$entry"; then fail "a changed Send To entry was not written again"; fi

# --delete-sendto as root reaches every user of the password database (one of this test,
# in a private mount namespace where /etc/passwd is the test's own).
if [ "$(id -u)" -eq 0 ] && unshare -m true 2>/dev/null; then
    alice="$WORK/homes/alice"
    mkdir -p "$alice/.local/share/applications"
    touch "$alice/.local/share/applications/kartolin-sendto.desktop" "$alice/.local/share/applications/editor.desktop"
    { grep '^root:' /etc/passwd; echo "alice:x:4321:4321::$alice:/bin/sh"; } >"$WORK/passwd"
    unshare -m sh -c 'mount --bind "$1" /etc/passwd && shift && exec "$@" --delete-sendto' sh "$WORK/passwd" "$KARTOLIN" \
        2>"$WORK/err"
    check "--delete-sendto as root" $? 0 "$WORK/err" ""
    [ ! -e "$alice/.local/share/applications/kartolin-sendto.desktop" ] || fail "--delete-sendto: alice's entry is left"
    [ -e "$alice/.local/share/applications/editor.desktop" ] || fail "--delete-sendto: another entry was removed"
fi

# --- diagnostics in the user's language, and no Qt warnings ----------------------------------
printf '[Settings]\nLanguage=deutsch.ini\n' >"$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"
"$KARTOLIN" -t q -g 2>"$WORK/err"
check "German command-line error" $? 2 "$WORK/err" \
    "kartolin: Unbekannte Ausgabeart nach -t (erlaubt sind p, t, a, h, c, x, j und d).
Mit 'kartolin --help' erhalten Sie weitere Informationen."
"$KARTOLIN" -t t -o "$T/typo/out.txt" -g "$T/data" 2>"$WORK/err"
check "German failure" $? 1 "$WORK/err" \
    "kartolin: $T/typo/out.txt kann nicht angelegt werden: Datei oder Verzeichnis nicht gefunden"
rm -f "$XDG_CONFIG_HOME/kartolin/Kartolin 3.0.ini"

env -u XDG_RUNTIME_DIR "$KARTOLIN" -t d -o "$WORK/qt.pdf" -g "$T/data" 2>"$WORK/err"
check "no XDG_RUNTIME_DIR" $? 0 "$WORK/err" ""

"$KARTOLIN" -z 2>"$WORK/err"
check "unknown option" $? 2 "$WORK/err" "kartolin: Unknown option \"-z\".
$TRY"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all passed"
