#!/usr/bin/env bash
# Builds the Debian package from a release build without tests.
# Usage: build-deb.sh BUILD_DIR OUT_DIR [JOBS]
# Configures BUILD_DIR (kept between runs, so a second run only rebuilds what changed) with
# Debian's hardening flags, builds, packs with CPack's DEB generator and copies
# kartolin_<version>_<arch>.deb to OUT_DIR. Prints the path of the package as its last line.
set -euo pipefail
[ $# -ge 2 ] || { echo "usage: $0 BUILD_DIR OUT_DIR [JOBS]" >&2; exit 2; }
source_dir=$(cd "$(dirname "$0")/.." && pwd)
build=$1
out=$2
jobs=${3:-$(nproc)}
umask 022   # the packed directories and files get the modes that Debian expects

# The compiler and linker flags of a Debian build (stack protector, fortify, relro, now),
# without -g: the packed program is stripped and no debug package is made.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all DEB_CFLAGS_MAINT_STRIP=-g DEB_CXXFLAGS_MAINT_STRIP=-g
cxxflags="$(cd "$source_dir" && dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
cflags="$(cd "$source_dir" && dpkg-buildflags --get CFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
ldflags=$(dpkg-buildflags --get LDFLAGS)

cmake -S "$source_dir" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKARTOLIN_TESTS=OFF \
  -DCMAKE_INSTALL_PREFIX=/usr \
  "-DCMAKE_C_FLAGS=$cflags" "-DCMAKE_CXX_FLAGS=$cxxflags" "-DCMAKE_EXE_LINKER_FLAGS=$ldflags"
cmake --build "$build" -j "$jobs"

rm -f "$build"/kartolin_*.deb
(cd "$build" && cpack -G DEB)
shopt -s nullglob
debs=("$build"/kartolin_*.deb)
[ ${#debs[@]} -eq 1 ] || { echo "build-deb.sh: cpack made ${#debs[@]} packages, expected one" >&2; exit 1; }
mkdir -p "$out"
cp "${debs[0]}" "$out/"
echo "$(cd "$out" && pwd)/$(basename "${debs[0]}")"
