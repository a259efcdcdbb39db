#!/usr/bin/env bash
# The HTML listing (include subdirectories) of a tree with hostile names, loaded from a
# file in headless Chromium: links reach their tables, names show as on disk, and no
# name adds an element. $1: kartolin.
set -euo pipefail
exec python3 "$(dirname "$0")/markup_consumers.py" html "$1"
