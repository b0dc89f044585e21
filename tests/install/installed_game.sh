#!/usr/bin/env bash
# Installs the build into a temporary prefix and plays the installed game headless from another
# folder with a clean environment: it must find everything it needs beside itself, and nothing it
# installs may name the source or the build tree. Usage: installed_game.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build=$(cd "$1" && pwd) source=$(cd "$2" && pwd)
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
cmake --install "$build" --prefix "$tmp/prefix" --strip >/dev/null

for f in bin/citybus lib/citybus/libengine.so lib/citybus/libgame.so share/citybus/content/build.json \
  share/citybus/fonts/DejaVuSans-Bold.ttf share/applications/org.citybus.Citybus.desktop \
  share/metainfo/org.citybus.Citybus.metainfo.xml share/icons/hicolor/scalable/apps/org.citybus.Citybus.svg \
  share/icons/hicolor/48x48/apps/org.citybus.Citybus.png share/man/man6/citybus.6.gz; do
  [ -e "$tmp/prefix/$f" ] || { echo "installed_game: $f was not installed"; exit 1; }
done
# "$source/": a tree at /tmp/ci is named by /tmp/ci/…, not by /tmp/citybus-… in a temporary file name.
if grep -rlF "$source/" "$tmp/prefix"; then
  echo "installed_game: the files above name the source tree $source"
  exit 1
fi

mkdir "$tmp/elsewhere" "$tmp/home"
cd "$tmp/elsewhere"
run() { env -i HOME="$tmp/home" PATH=/usr/bin:/bin "$tmp/prefix/bin/citybus" "$@"; }
run --headless --frames 60 >"$tmp/out" 2>"$tmp/err" || { echo "installed_game: the run failed:"; cat "$tmp/err"; exit 1; }
run --check-content || { echo "installed_game: the installed content does not check"; exit 1; }
[ -s "$tmp/home/.local/state/citybus/citybus.log" ] || { echo "installed_game: no log kept in ~/.local/state/citybus"; exit 1; }
[ -e "$tmp/home/.local/share/citybus" ] || { echo "installed_game: no save data in ~/.local/share/citybus"; exit 1; }
# The flag and the variable both move the content: an empty folder has none.
if run --headless --frames 1 --content-dir "$tmp/elsewhere" 2>/dev/null; then
  echo "installed_game: --content-dir was not used"; exit 1
fi
if env -i HOME="$tmp/home" CITYBUS_CONTENT_DIR="$tmp/elsewhere" "$tmp/prefix/bin/citybus" --headless --frames 1 2>/dev/null; then
  echo "installed_game: CITYBUS_CONTENT_DIR was not used"; exit 1
fi
echo "installed_game: $(run --version) runs installed in $tmp/prefix"
