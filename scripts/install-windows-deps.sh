#!/usr/bin/env bash
# Installs what `make test-windows` needs beyond scripts/install-deps.sh: the mingw-w64
# cross compiler and Wine (large, so kept apart from the everyday packages). Idempotent.
set -euo pipefail

packages=(g++-mingw-w64-x86-64 wine wine64 libgtest-dev libgmock-dev cmake ninja-build)

exec bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
