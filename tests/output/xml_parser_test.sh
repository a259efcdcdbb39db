#!/usr/bin/env bash
# The XML listing of every style, on a tree with hostile names, through xmllint: the
# documents are well-formed and the parsed names are the names on disk. $1: kartolin.
set -euo pipefail
exec python3 "$(dirname "$0")/markup_consumers.py" xml "$1"
