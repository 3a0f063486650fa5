#!/usr/bin/env bash
# Makes the Debian package from the build and looks into it: the files where a system keeps
# them, the libraries it needs named as dependencies, and the unpacked game starting.
set -euo pipefail
build=$1
work=$2
rm -rf "$work"
mkdir -p "$work/unpacked" "$work/save"
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
deb=$(ls "$work"/cauldron_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
           libfontconfig1 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || { echo "the package does not depend on $lib: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/bin/cauldron ./usr/bin/cauldron-save ./usr/share/cauldron/data/recipes.json \
         ./usr/share/applications/cauldron.desktop \
         ./usr/share/icons/hicolor/scalable/apps/cauldron.svg; do
  # A here-string, not a pipe: grep -q leaves at the first match, and under pipefail the echo
  # it cut off would fail the check for a file that is there.
  grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; exit 1; }
done
dpkg-deb -x "$deb" "$work/unpacked"
(cd "$work" && "$work/unpacked/usr/bin/cauldron" --headless --data-dir "$work/save")
echo "package $(basename "$deb") holds the game and names its dependencies"
