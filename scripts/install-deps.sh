#!/usr/bin/env bash
# Installs every Debian package that the build and the tests need. Idempotent: does
# nothing when all are present; otherwise runs apt-get update once, then installs.
set -euo pipefail

packages=(
  build-essential cmake ninja-build pkg-config
  libgtest-dev libgmock-dev
  qt6-base-dev libgl-dev
  libfreetype-dev libfontconfig-dev libharfbuzz-dev zlib1g-dev
  fonts-liberation fonts-dejavu-core fonts-droid-fallback
  locales-all
  libxml2-utils poppler-utils
  python3 python3-jsonschema jq tree time bc
  clang libclang-rt-14-dev clang-format
  chromium
  cups cups-filters
  dpkg-dev lintian desktop-file-utils appstream
)

exec bash "$(dirname "$0")/apt-install.sh" "${packages[@]}"
