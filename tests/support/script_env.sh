# Sourced by the script tests of a live program: a private work directory removed at the
# end, HOME and the XDG folders inside it, a fixed time zone and locale, no display, and
# fail(), which counts failures in $failures.
#   . "$(dirname "$0")/../support/script_env.sh" NAME    (NAME: part of the directory's name)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/kartolin-$1-XXXXXX")
trap 'rm -rf "$WORK"' EXIT

export HOME="$WORK/home" XDG_CONFIG_HOME="$WORK/config" XDG_DATA_HOME="$WORK/data"
export XDG_RUNTIME_DIR="$WORK/runtime"
KARTOLIN_DATA_DIR="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/resources"
export KARTOLIN_DATA_DIR TZ=UTC LC_ALL=C.UTF-8
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
