#!/usr/bin/env bash
# Outputs that fail: a full disk (/dev/full, as a file and as standard output), a folder
# the user may not write into, a folder that does not exist, and a file that another
# process deletes while the listing is written. Every format: a message that names the
# output, exit status 1, nothing reported as written, nothing created where it failed.
# The read-only folder and the deleted file run as "nobody" when this script runs as root.
# $1: the kartolin binary.
set -u
KARTOLIN=$1
HERE=$(cd "$(dirname "$0")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kartolin-failing-XXXXXX")
trap 'chmod -R u+rwx "$WORK" 2>/dev/null; rm -rf "$WORK"' EXIT
chmod 755 "$WORK"

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/home/config" XDG_DATA_HOME="$WORK/home/data"
export XDG_RUNTIME_DIR="$WORK/home/runtime" KARTOLIN_DATA_DIR="$HERE/../../resources"
export TZ=UTC LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

AS_USER=()
if [ "$(id -u)" -eq 0 ]; then
    mkdir -p "$WORK/runtime-nobody" && chown nobody:nogroup "$WORK/runtime-nobody" && chmod 700 "$WORK/runtime-nobody"
    AS_USER=(setpriv --reuid=nobody --regid=nogroup --clear-groups -- env XDG_RUNTIME_DIR="$WORK/runtime-nobody")
    chown nobody:nogroup "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
fi

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

TREE="$WORK/tree"
mkdir -p "$TREE/sub"
echo hello >"$TREE/a.txt"
echo world >"$TREE/sub/b.txt"

# expect_failure LABEL OUTPUT_PATH_IN_MESSAGE STATUS OUT_FILE ERR_FILE
expect_failure() {
    local label=$1 named=$2 status=$3 out=$4 err=$5
    [ "$status" -eq 1 ] || fail "$label: exit status $status, expected 1"
    [ -s "$err" ] || fail "$label: no message"
    grep -qF -- "$named" "$err" || fail "$label: the message does not name $named: $(cat "$err")"
    [ ! -s "$out" ] || fail "$label: something was reported on standard output: $(head -c 200 "$out")"
}

formats="t a c h x"
if "$KARTOLIN" -t d -o "$WORK/probe.pdf" -g "$TREE" >/dev/null 2>&1; then
    formats="$formats d"
else
    echo "note: this build does not print; -t d is not run"
fi

for t in $formats; do
    # --- a full disk ----------------------------------------------------------------
    # As the unprivileged user: a program that replaced its target instead of writing
    # into it could not replace /dev/full then (the FIFO below shows that fault safely).
    "${AS_USER[@]}" "$KARTOLIN" -t "$t" -o /dev/full -g "$TREE" >"$WORK/out" 2>"$WORK/err"
    expect_failure "-t $t -o /dev/full" /dev/full $? "$WORK/out" "$WORK/err"
    [ -c /dev/full ] || { echo "FAIL: /dev/full is no longer a device"; exit 1; }

    # --- a FIFO: written into, never replaced ---------------------------------------
    rm -f "$WORK/fifo"
    mkfifo "$WORK/fifo"
    timeout 60 cat "$WORK/fifo" >"$WORK/from-fifo" &  # ends by itself if the FIFO is lost
    reader=$!
    timeout 120 "$KARTOLIN" -t "$t" -o "$WORK/fifo" -g "$TREE" >"$WORK/out" 2>"$WORK/err"
    status=$?
    [ -p "$WORK/fifo" ] || fail "-t $t into a FIFO: the FIFO was replaced"
    wait "$reader"
    [ "$status" -eq 0 ] || fail "-t $t into a FIFO: exit status $status: $(cat "$WORK/err")"
    grep -q 'a.txt' "$WORK/from-fifo" || [ "$t" = d ] || fail "-t $t into a FIFO: the reader got no listing"
    if [ "$t" = d ]; then
        head -c 5 "$WORK/from-fifo" | grep -q '%PDF-' || fail "-t d into a FIFO: the reader got no PDF"
    fi

    if [ "$t" != d ]; then
        "$KARTOLIN" -t "$t" -o - -g "$TREE" >/dev/full 2>"$WORK/err"
        status=$?
        [ "$status" -eq 1 ] || fail "-t $t -o - onto /dev/full: exit status $status, expected 1"
        [ -s "$WORK/err" ] || fail "-t $t -o - onto /dev/full: no message"
    fi

    # --- a folder that does not exist -----------------------------------------------
    missing="$WORK/no/such/folder/list.$t"
    "$KARTOLIN" -t "$t" -o "$missing" -g "$TREE" >"$WORK/out" 2>"$WORK/err"
    expect_failure "-t $t into a missing folder" "$missing" $? "$WORK/out" "$WORK/err"
    [ ! -e "$WORK/no" ] || fail "-t $t into a missing folder: the folder was created"

    # --- a read-only folder ---------------------------------------------------------
    mkdir -p "$WORK/readonly"
    chmod 555 "$WORK/readonly"
    if [ ${#AS_USER[@]} -eq 0 ] && [ -w "$WORK/readonly" ]; then
        echo "note: the read-only folder is writable for this user; not run"
    else
        "${AS_USER[@]}" "$KARTOLIN" -t "$t" -o "$WORK/readonly/list.$t" -g "$TREE" >"$WORK/out" 2>"$WORK/err"
        expect_failure "-t $t into a read-only folder" "$WORK/readonly/list.$t" $? "$WORK/out" "$WORK/err"
        [ ! -e "$WORK/readonly/list.$t" ] || fail "-t $t into a read-only folder: a file was created"
    fi
done

# --- a file deleted while it is written -------------------------------------------------
# A tree large enough that the run is still going when the file appears; the program is
# stopped, the file deleted, the program continued. The listing is written to a hidden
# file beside its name and renamed at the end: that file is the one deleted.
BIG="$WORK/big"
for d in $(seq 1 100); do
    mkdir -p "$BIG/folder$d"
    (cd "$BIG/folder$d" && seq -f 'entry-%05g.dat' 1 500 | xargs touch)
done
mkdir -p "$WORK/shared"
chmod 777 "$WORK/shared"
# --- a full disk under a walk that reads ahead -----------------------------------------
# The first failed write stops the workers: the run ends with the failure, not after the tree.
for threads in 1 16; do
    "${AS_USER[@]}" "$KARTOLIN" -j "$threads" -t t -o /dev/full -g "$BIG" >"$WORK/out" 2>"$WORK/err"
    expect_failure "-j $threads -t t -o /dev/full (large tree)" /dev/full $? "$WORK/out" "$WORK/err"
done

for t in t x h; do
    out="$WORK/shared/deleted.$t"
    "${AS_USER[@]}" "$KARTOLIN" -t "$t" -o "$out" -g "$BIG" >"$WORK/out" 2>"$WORK/err" &
    pid=$!
    deleted=no
    for _ in $(seq 1 20000); do
        written=$(compgen -G "$WORK/shared/.deleted.$t.kartolin-*" | head -n 1)
        if [ -n "$written" ]; then
            # setpriv execs the program, so $pid is the program itself.
            if kill -STOP "$pid" 2>/dev/null; then
                rm -f "$written"
                deleted=yes
                kill -CONT "$pid"
            fi
            break
        fi
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.001
    done
    wait "$pid"
    status=$?
    if [ "$deleted" = no ]; then
        fail "-t $t deleted while written: the run ended before its file could be deleted"
        continue
    fi
    expect_failure "-t $t deleted while written" "$out" "$status" "$WORK/out" "$WORK/err"
    [ ! -e "$out" ] || fail "-t $t deleted while written: a listing was put in place"
done

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all passed"
