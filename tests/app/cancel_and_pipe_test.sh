#!/usr/bin/env bash
# Ends of an unattended run that need a live process: Ctrl-C during a run on a large tree
# (exit 130, the partial file kept without its closing lines), a reader that closes
# standard output early (a quiet end), and --help onto a full disk.
# $1: the kartolin binary.
set -u
KARTOLIN=$1
. "$(dirname "$0")/../support/script_env.sh" signals

# 60 000 empty files in 200 folders: a run long enough to be interrupted.
TREE="$WORK/tree"
for d in $(seq 1 200); do
    mkdir -p "$TREE/folder$d"
    (cd "$TREE/folder$d" && seq -f 'file-with-a-fairly-long-name-%05g.dat' 1 300 | xargs touch)
done

# --- Ctrl-C -----------------------------------------------------------------------------
# The listing is written to a hidden file beside its name; a cancel renames what it holds
# into place. With the walk on one thread and with sixteen reading ahead: the same end.
for threads in 1 16; do
OUT="$WORK/cancelled-$threads.txt"
"$KARTOLIN" -j "$threads" -t t -o "$OUT" -g "$TREE" 2>"$WORK/cancel.err" &
pid=$!
for _ in $(seq 1 2000); do
    written=$(compgen -G "$WORK/.cancelled-$threads.txt.kartolin-*" | head -n 1)
    [ -n "$written" ] && [ -s "$written" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.005
done
kill -INT "$pid" 2>/dev/null
wait "$pid"
status=$?
[ "$status" -eq 130 ] || fail "Ctrl-C, -j $threads: exit status $status, expected 130 ($(cat "$WORK/cancel.err"))"
[ -s "$OUT" ] || fail "Ctrl-C, -j $threads: the partial file is missing or empty"
grep -q 'file-with-a-fairly-long-name' "$OUT" || fail "Ctrl-C, -j $threads: the partial file holds no entries"
if grep -Eq 'files? in [0-9]+ director|free of' "$OUT"; then
    fail "Ctrl-C, -j $threads: the partial file has the closing lines"
fi
lines=$(grep -c 'file-with-a-fairly-long-name' "$OUT")
[ "$lines" -lt 60000 ] || fail "Ctrl-C, -j $threads: all $lines entries were written; the run was not cancelled"
done

# A completed run of the same tree ends with the closing lines (the check above can fail).
"$KARTOLIN" -t t -o "$WORK/complete.txt" -g "$TREE" || fail "complete run: exit status $?"
grep -Eq '[0-9]+ files in 201 directories' "$WORK/complete.txt" || fail "complete run: no totals line"

# --- A reader that stops early ----------------------------------------------------------
"$KARTOLIN" -t t -o - -g "$TREE" 2>"$WORK/pipe.err" | head -c 100 >/dev/null
status=${PIPESTATUS[0]}
[ "$status" -eq 141 ] || fail "broken pipe: exit status $status, expected 141"
[ ! -s "$WORK/pipe.err" ] || fail "broken pipe: not quiet: $(cat "$WORK/pipe.err")"

# --- --help onto a full disk ------------------------------------------------------------
"$KARTOLIN" --help >/dev/full 2>"$WORK/help.err"
status=$?
[ "$status" -eq 1 ] || fail "--help >/dev/full: exit status $status, expected 1"
grep -q 'cannot write' "$WORK/help.err" || fail "--help >/dev/full: no message"

if [ "$failures" -ne 0 ]; then
    echo "$failures failure(s)"
    exit 1
fi
echo "all passed"
