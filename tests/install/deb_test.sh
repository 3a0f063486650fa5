#!/usr/bin/env bash
# Makes the Debian package as a release would (its own build with Debian's default flags, all
# hardening on, the programs stripped) and looks into it: the programs hardened, the files
# where a system keeps them, the libraries it needs named as dependencies, lintian's verdict
# (no error; the warnings accepted are named below), and the unpacked game starting.
#   deb_test.sh SOURCE-DIR BUILD-DIR WORK-DIR
set -euo pipefail
source=$1
build=$2
work=$3
rm -rf "$work"
mkdir -p "$work/unpacked" "$work/save"
# Kept between runs beside the developer build, so that a second run builds only what changed.
package_build="$build/package-build"
cmake -S "$source" -B "$package_build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCAULDRON_DEBIAN_FLAGS=ON -DCAULDRON_SANITIZE=OFF -DCAULDRON_TESTS=OFF \
  -DCAULDRON_BENCH=OFF -DCAULDRON_BINDIR=games >/dev/null
cmake --build "$package_build" --target cauldron cauldron-save --parallel "${CAULDRON_PACKAGE_JOBS:-4}" >/dev/null
cpack --config "$package_build/CPackConfig.cmake" -G DEB -B "$work" >/dev/null
deb=$(ls "$work"/cauldron_*.deb)
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-image-2.0-0 libsdl2-ttf-2.0-0 libsdl2-mixer-2.0-0 \
           libfontconfig1 fonts-dejavu-core; do
  grep -q "$lib" <<<"$depends" || { echo "the package does not depend on $lib: $depends"; exit 1; }
done
contents=$(dpkg-deb -c "$deb")
for f in ./usr/games/cauldron ./usr/games/cauldron-save ./usr/share/cauldron/data/recipes.json \
         ./usr/share/applications/cauldron.desktop \
         ./usr/share/icons/hicolor/scalable/apps/cauldron.svg \
         ./usr/share/doc/cauldron/copyright ./usr/share/doc/cauldron/changelog.gz; do
  # A here-string, not a pipe: grep -q leaves at the first match, and under pipefail the echo
  # it cut off would fail the check for a file that is there.
  grep -q " $f\$" <<<"$contents" || { echo "not in the package: $f"; exit 1; }
done
dpkg-deb -x "$deb" "$work/unpacked"

# Hardened as Debian builds its own: position-independent, full RELRO with BIND_NOW, the
# stack protector and _FORTIFY_SOURCE's checked functions in, and no symbols left.
for program in cauldron cauldron-save; do
  elf="$work/unpacked/usr/games/$program"
  header=$(readelf -h "$elf")
  segments=$(readelf -lW "$elf")
  dynamic=$(readelf -dW "$elf")
  symbols=$(readelf --dyn-syms -W "$elf")
  sections=$(readelf -SW "$elf")
  fail() { echo "$program: $1"; exit 1; }
  grep -q "Type: *DYN" <<<"$header" || fail "not position-independent"
  grep -q "GNU_RELRO" <<<"$segments" || fail "no RELRO"
  grep -q "BIND_NOW\|FLAGS_1.*NOW" <<<"$dynamic" || fail "no BIND_NOW (partial RELRO only)"
  grep -q "__stack_chk_fail" <<<"$symbols" || fail "no stack protector"
  grep -q "__[a-z]*_chk@" <<<"$symbols" || fail "no _FORTIFY_SOURCE checked functions"
  if grep -q " \.symtab \| \.debug_info " <<<"$sections"; then
    fail "not stripped"
  fi
done

# lintian: no error. The warnings accepted, and why:
#   no-manual-page: the programs' --help is their manual, and the README the rest.
accepted="no-manual-page"
verdict=$(lintian --tag-display-limit 0 "$deb" 2>&1 | grep -v "running with root privileges" || true)
echo "lintian on $(basename "$deb"):"
echo "${verdict:-  (nothing to say)}"
if grep -q "^E: " <<<"$verdict"; then
  echo "lintian finds errors in the package"
  exit 1
fi
while read -r line; do
  [ -n "$line" ] || continue
  tag=$(awk '{print $3}' <<<"$line")
  grep -qw -- "$tag" <<<"$accepted" || { echo "a warning not accepted: $line"; exit 1; }
done < <(grep "^W: " <<<"$verdict" || true)

(cd "$work" && "$work/unpacked/usr/games/cauldron" --headless --data-dir "$work/save")
echo "package $(basename "$deb") holds the hardened game and names its dependencies"
