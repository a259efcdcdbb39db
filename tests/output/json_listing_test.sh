#!/usr/bin/env bash
# The JSON listings of a small tree with odd names in every style: read by python3 -m
# json.tool and jq, valid against the schema, and with the counts, names and sizes of the
# XML listing of the same run. $1: kartolin.
set -euo pipefail
exec python3 "$(dirname "$0")/json_listing.py" "$1"
