#!/usr/bin/env bash
# The program a script starts loads no Qt library for a listing to a file: neither linked
# nor loaded at run time. The windows, printing and PDF files still come from the same
# command, handed to the Qt program beside it.
# $1: the kartolin binary.
set -u
KARTOLIN=$1
. "$(dirname "$0")/../support/script_env.sh" qtfree
mkdir -p "$WORK/tree/sub"
echo hello > "$WORK/tree/a.txt"

if readelf -d "$KARTOLIN" | grep -q 'NEEDED.*libQt'; then
    fail "kartolin is linked with Qt: $(readelf -d "$KARTOLIN" | grep 'NEEDED.*libQt' | head -3)"
fi

for t in t a c h x; do
    LD_DEBUG=libs "$KARTOLIN" -t "$t" -o "$WORK/list.$t" -g "$WORK/tree" 2>"$WORK/ld.$t" >/dev/null
    status=$?
    [ "$status" -eq 0 ] || fail "-t $t: exit status $status: $(grep -v '^ *[0-9]*:' "$WORK/ld.$t")"
    grep -q 'a.txt' "$WORK/list.$t" || fail "-t $t: no listing"
    if grep -q 'libQt' "$WORK/ld.$t"; then
        fail "-t $t loaded Qt: $(grep -m 3 'libQt' "$WORK/ld.$t")"
    fi
done

# The printed layout as a PDF file, from the same command.
if [ -x "$(dirname "$KARTOLIN")/kartolin-gui" ]; then
    "$KARTOLIN" -t d -o "$WORK/list.pdf" -g "$WORK/tree" 2>"$WORK/pdf.err"
    status=$?
    [ "$status" -eq 0 ] || fail "-t d: exit status $status: $(cat "$WORK/pdf.err")"
    head -c 5 "$WORK/list.pdf" | grep -q '%PDF-' || fail "-t d: no PDF file"
    # Handed over, the run still names the program that was started in the Send To entry.
    entry="$XDG_DATA_HOME/applications/kartolin-sendto.desktop"
    grep -qxF "Exec=$(readlink -f "$KARTOLIN") %f" "$entry" || fail "Send To entry: $(grep Exec "$entry")"
else
    echo "note: this build has no Qt program; -t d is not run"
fi

if [ "$failures" -ne 0 ]; then
    echo "$failures failures"
    exit 1
fi
echo "all Qt-free start checks passed"
