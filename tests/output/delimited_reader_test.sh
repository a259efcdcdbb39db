#!/usr/bin/env bash
# CSV and tab-delimited listings of names that start like spreadsheet formulas, read back
# with Python's csv module. $1: kartolin.
set -euo pipefail
exec python3 "$(dirname "$0")/delimited_readers.py" "$1"
