#!/usr/bin/env bash
# The Debian package, built as `make deb` builds it (a release build without tests, in
# build/deb unless KARTOLIN_DEB_BUILD_DIR names another directory, kept between runs):
# lintian finds no error and no warning; the desktop entry and the AppStream metadata
# validate; dpkg installs it into an empty root; unpacked with dpkg -x, the program runs
# from there with its own data directory; and the package holds exactly what
# `cmake --install` installs, with the manual pages compressed.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
build=${KARTOLIN_DEB_BUILD_DIR:-$source_dir/build/deb}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=$((failed + 1)); }
umask 022

version=$(sed -n 's/^project(kartolin VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
arch=$(dpkg --print-architecture)
[ -n "$version" ] || { echo "FAIL: no version in CMakeLists.txt"; exit 1; }

if ! bash "$source_dir/scripts/build-deb.sh" "$build" "$work/out" 4 > "$work/build.log" 2>&1; then
  tail -n 40 "$work/build.log"
  echo "FAIL: the package was not built"
  exit 1
fi
deb=$(tail -n 1 "$work/build.log")
[ "$(basename "$deb")" = "kartolin_${version}_${arch}.deb" ] || fail "package named $(basename "$deb")"

# The control fields; the dependencies are dpkg-shlibdeps' (versioned, the Qt libraries
# that the program links among them).
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = kartolin ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Architecture)" = "$arch" ] || fail "Architecture: $(field Architecture)"
for dep in libc6 libstdc++6 libqt6core6 libqt6widgets6 libqt6printsupport6; do
  field Depends | tr ',' '\n' | grep -Eq "^ *${dep//+/\\+} \(>= [0-9]" || fail "Depends lacks $dep: $(field Depends)"
done

# lintian: every tag down to the informational ones is shown; an error or a warning fails.
if ! lintian --fail-on error,warning --display-level '>=info' "$deb" > "$work/lintian.log" 2>&1; then
  fail "lintian"
fi
echo "lintian:"; sed 's/^/  /' "$work/lintian.log"

root=$work/root
dpkg -x "$deb" "$root"
desktop_entries=("$root"/usr/share/applications/*.desktop)
[ -f "${desktop_entries[0]}" ] || fail "no desktop entry"
for entry in "${desktop_entries[@]}"; do
  desktop-file-validate "$entry" || fail "desktop-file-validate $(basename "$entry")"
done
appstreamcli validate-tree --no-net "$root" || fail "appstreamcli validate-tree"
metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
[ ${#metainfo[@]} -eq 1 ] && [ -f "${metainfo[0]}" ] || fail "not one metainfo file in share/metainfo"
metainfo=${metainfo[0]}
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
# What the metadata names is in the package, and it describes this version.
id=$(xmllint --xpath 'string(/component/id)' "$metainfo")
[ "$(basename "$metainfo")" = "$id.metainfo.xml" ] || fail "metainfo file $(basename "$metainfo") for id $id"
[[ $id =~ ^[a-z]+\.[a-z0-9-]+\.[A-Za-z0-9_-]+$ ]] || fail "id $id is not a reverse domain name"
launchable=$(xmllint --xpath 'string(/component/launchable[@type="desktop-id"])' "$metainfo")
[ -f "$root/usr/share/applications/$launchable" ] || fail "launchable $launchable is not in the package"
binary=$(xmllint --xpath 'string(/component/provides/binary)' "$metainfo")
[ -x "$root/usr/bin/$binary" ] || fail "provided binary $binary is not in the package"
release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' "$metainfo")
[ "$release" = "$version" ] || fail "the newest release in the metainfo is $release, not $version"

# The documentation directory: a machine-readable copyright file, the change log for this version.
doc=$root/usr/share/doc/kartolin
head -n 1 "$doc/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' \
  || fail "copyright is not in the machine-readable format"
zcat "$doc/changelog.gz" > "$work/changelog"
[ "$(dpkg-parsechangelog -l "$work/changelog" -S Version)" = "$version" ] || fail "changelog.gz does not start with $version"

# kartolin carries its C++ runtime (a short run would spend most of its start loading the
# shared one); the Qt program keeps the shared one.
if readelf -d "$root/usr/bin/kartolin" | grep -q 'NEEDED.*libstdc++'; then
  fail "kartolin loads the shared C++ runtime"
fi

# The unpacked program runs with its own data directory, without a display.
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_RUNTIME_DIR="$work/run"
mkdir -p "$HOME" "$XDG_RUNTIME_DIR" && chmod 700 "$XDG_RUNTIME_DIR"
unset KARTOLIN_DATA_DIR DISPLAY WAYLAND_DISPLAY
"$root/usr/bin/kartolin" --version > "$work/version" || fail "--version"
[ "$(head -n 1 "$work/version")" = "kartolin $version" ] || fail "--version says: $(head -n 1 "$work/version")"
mkdir -p "$work/tree/sub" && echo hello > "$work/tree/alpha.txt" && : > "$work/tree/sub/beta.txt"
if "$root/usr/bin/kartolin" -t t -o - -g "$work/tree" > "$work/listing" 2> "$work/listing.err"; then
  grep -q '^Directory ' "$work/listing" || fail "the listing has no directory heading (language file not found)"
  grep -q 'alpha\.txt' "$work/listing" && grep -q 'beta\.txt' "$work/listing" \
    || { cat "$work/listing"; fail "the listing lacks the fixture's files"; }
else
  cat "$work/listing.err"; fail "the unpacked program does not list"
fi

# dpkg installs the package into an empty root (the libraries it depends on are the host's).
mkdir -p "$work/dpkgroot/var/lib/dpkg/info" "$work/dpkgroot/var/lib/dpkg/updates"
: > "$work/dpkgroot/var/lib/dpkg/status"
if dpkg --root="$work/dpkgroot" --force-depends --force-not-root -i "$deb" > "$work/dpkg.log" 2>&1; then
  dpkg --root="$work/dpkgroot" --verify kartolin || fail "dpkg --verify"
  dpkg-query --root="$work/dpkgroot" -W -f='${Status}' kartolin | grep -q 'install ok installed' || fail "not installed"
else
  cat "$work/dpkg.log"; fail "dpkg -i into an empty root"
fi

# The package lists exactly what `cmake --install` installs under /usr (type, mode, path),
# the manual pages compressed; everything belongs to root.
DESTDIR="$work/installed" cmake --install "$build" --prefix /usr > "$work/install.log" 2>&1 \
  || { cat "$work/install.log"; fail "cmake --install"; }
(cd "$work/installed" && find . -mindepth 1 -printf '%M %p\n') \
  | sed -E 's#^(-[^ ]* \./usr/share/man/man[0-9]/.*\.[0-9])$#\1.gz#' | sort > "$work/installed.list"
dpkg -c "$deb" | awk '{ sub("/$", "", $6); print $1, $6 }' | sort > "$work/package.list"
diff -u "$work/installed.list" "$work/package.list" || fail "the package and cmake --install differ (- install, + package)"
owners=$(dpkg -c "$deb" | awk '{ print $2 }' | sort -u)
[ "$owners" = "root/root" ] || fail "owners in the package: $owners"
grep -q '^-rwxr-xr-x \./usr/bin/kartolin$' "$work/package.list" || fail "usr/bin/kartolin is not an executable in the package"

if [ "$failed" -ne 0 ]; then
  echo "$failed failed"
  exit 1
fi
echo "1 passed, 0 failed"
