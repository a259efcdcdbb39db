#!/usr/bin/env bash
# Installs what `make test-windows` needs beyond scripts/install-deps.sh: the mingw-w64
# cross compiler and Wine (large, so kept apart from the everyday packages), and a virtual
# X server on which Wine shows the stand-in search window of the Find-window test.
# Idempotent.
set -euo pipefail

packages=(g++-mingw-w64-x86-64 wine wine64 libgtest-dev libgmock-dev cmake ninja-build xvfb xauth)

exec bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
