#!/usr/bin/env bash
# Installs what `make test-windows` needs beyond scripts/install-deps.sh: the mingw-w64
# cross compiler and Wine (large, so kept apart from the everyday packages). Idempotent.
set -euo pipefail

packages=(g++-mingw-w64-x86-64 wine wine64 libgtest-dev libgmock-dev cmake ninja-build)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
sudo=""
if [ "$(id -u)" -ne 0 ]; then
  sudo="sudo"
fi
$sudo apt-get update
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y --no-install-recommends "${missing[@]}"
