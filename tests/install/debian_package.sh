#!/usr/bin/env bash
# Builds the Debian package, checks it with lintian (no errors allowed) and that its dependencies
# came from the binaries, then unpacks it into a temporary root and plays the game from there.
# Usage: debian_package.sh BUILD_DIR
set -euo pipefail
build=$(cd "$1" && pwd)
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "debian_package: $tool is missing (scripts/setup installs it)"; exit 1; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/package" >"$tmp/cpack.txt" 2>&1 ||
  { cat "$tmp/cpack.txt"; echo "debian_package: cpack failed"; exit 1; }
deb=$(ls "$tmp"/package/*.deb)

depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2 libbullet libsqlite3 libc6 libstdc++6; do
  case "$depends" in *"$lib"*) ;; *) echo "debian_package: Depends lacks $lib: $depends"; exit 1 ;; esac
done
lintian --fail-on error --tag-display-limit 0 "$deb" | tee "$tmp/lintian.txt" ||
  { echo "debian_package: lintian found errors"; exit 1; }

dpkg-deb -x "$deb" "$tmp/root"
mkdir "$tmp/home"
cd "$tmp/home"
env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$tmp/root/usr/games/citybus" --headless --frames 60 >/dev/null ||
  { echo "debian_package: the unpacked game did not run"; exit 1; }
echo "debian_package: $(basename "$deb") ($(dpkg-deb -f "$deb" Installed-Size) KiB) builds, passes lintian and runs unpacked"
