#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the build into a temporary DESTDIR under /usr, as the package does,
# and checks the tree: the programs, the sound module, the samples, a valid desktop entry whose
# program, icon and folder are installed and a valid AppStream entry of the same id, the icons
# at their sizes, the documents and manual pages, and nothing anywhere else.
#   check-install.sh BUILD_FOLDER
set -euo pipefail
build=$1
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
DESTDIR="$root" cmake --install "$build" --prefix /usr >/dev/null

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

for f in usr/bin/K72 usr/bin/hy3; do
  [ -x "$root/$f" ] || problem "$f missing or not executable"
done
# The sound module in a private folder under usr/lib, where K72's run path leads, with every
# library it needs found.
module=$(cd "$root" && find usr/lib -name libk72_sound.so)
if ! grep -Eq '^usr/lib/([^/]+/)?k72/libk72_sound\.so$' <<<"$module"; then
  problem "the sound module is not in a private folder under usr/lib: ${module:-missing}"
else
  if missing=$(ldd "$root/$module" | grep 'not found'); then
    problem "the sound module's libraries are not found: $missing"
  fi
  runpath=$(readelf -d "$root/usr/bin/K72" | sed -n 's/.*(RUNPATH).*\[\(.*\)\]$/\1/p')
  [ -z "$runpath" ] || [[ ":$runpath:" != *::* ]] || problem "K72's run path has an empty entry (the current folder): $runpath"
  found=
  IFS=: read -ra dirs <<<"$runpath"
  for d in "${dirs[@]}"; do
    [ -f "${d/\$ORIGIN/$root/usr/bin}/libk72_sound.so" ] && found=1
  done
  [ -n "$found" ] || problem "K72's run path '$runpath' does not lead to $module"
fi
for f in samples/1.hy3 samples/1.csv samples/1tp.csv samples/README.md samples/plugins/plain.4SP samples/plugins/full.4SP \
         samples/sounds/chime.wav samples/sounds/melody.mid samples/gtfs/stop_times.txt; do
  [ -s "$root/usr/share/k72/$f" ] || problem "usr/share/k72/$f missing"
done
for f in README.md copyright changelog.gz docs/guide.md docs/guide.ja.md docs/route-data.md docs/hy3.md docs/plugin-format.md; do
  [ -s "$root/usr/share/doc/k72/$f" ] || problem "usr/share/doc/k72/$f missing"
done

# The manual pages, English and Japanese, compressed, each read by man without a warning.
for page in man1/K72.1.gz man1/hy3.1.gz ja/man1/K72.1.gz ja/man1/hy3.1.gz; do
  f="$root/usr/share/man/$page"
  if [ ! -f "$f" ]; then problem "usr/share/man/$page missing"; continue; fi
  out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l -Tutf8 "$f" 2>&1 >/dev/null) || problem "man $page failed"
  [ -z "$out" ] || problem "man $page: $out"
done

icons="$root/usr/share/icons/hicolor"
grep -q '<svg' "$icons/scalable/apps/k72.svg" 2>/dev/null || problem "scalable icon missing"
for n in 16 22 24 32 48 64 128 256; do
  png="$icons/${n}x${n}/apps/k72.png"
  if [ ! -f "$png" ]; then problem "${n}x${n} icon missing"; continue; fi
  # The PNG signature, then the IHDR's width and height (big-endian).
  sig=$(od -An -tx1 -N8 "$png" | tr -d ' \n')
  size=$(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4 "x" $7*256+$8}')
  [ "$sig" = 89504e470d0a1a0a ] && [ "$size" = "${n}x${n}" ] || problem "${n}x${n} icon is $sig $size"
done
# The small sizes are drawn on the pixel grid, not scaled down: a few flat colours and
# no partly transparent edge, where a scaled picture blurs into a hundred shades.
for n in 16 22 24 32; do
  read -r colours alpha < <(python3 "$(dirname "$0")/png_colours.py" "$icons/${n}x${n}/apps/k72.png")
  [ "$colours" -le 10 ] && [ "$alpha" = opaque ] || problem "${n}x${n} icon: $colours colours, $alpha"
done

desktops=("$root"/usr/share/applications/*.desktop)
desktop=${desktops[0]}
if [ ${#desktops[@]} -ne 1 ] || [ ! -f "$desktop" ]; then
  problem "not one desktop entry: ${desktops[*]}"
else
  # Hints are advice; errors and warnings fail.
  if ! out=$(desktop-file-validate "$desktop" 2>&1) || grep -Eq ': (error|warning):' <<<"$out"; then
    problem "desktop-file-validate: $out"
  fi
  key() { sed -n "s/^$1=//p" "$desktop"; }
  [ -x "$root/usr/bin/$(key Exec)" ] || problem "Exec=$(key Exec) is not an installed program"
  [ -f "$icons/scalable/apps/$(key Icon).svg" ] || problem "Icon=$(key Icon) is not an installed icon"
  [ -f "$root$(key Path)/1.hy3" ] || problem "Path=$(key Path) does not hold the sample route"
  # The software centres' entry: named and identified as the desktop entry, which it launches.
  id=$(basename "$desktop" .desktop)
  metainfo="$root/usr/share/metainfo/$id.metainfo.xml"
  if [ ! -f "$metainfo" ]; then
    problem "usr/share/metainfo/$id.metainfo.xml missing"
  else
    grep -q "<id>$id</id>" "$metainfo" || problem "the metainfo's id is not $id"
    grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || problem "the metainfo launches no $id.desktop"
    out=$(appstreamcli validate --no-net "$metainfo" 2>&1) || problem "appstreamcli validate: $out"
  fi
fi

# Nothing outside the program's own places.
stray=$(cd "$root" && find . -type f | sed 's|^\./||' | grep -Ev \
  '^usr/bin/(K72|hy3)$|^usr/lib/([^/]+/)?k72/libk72_sound\.so$|^usr/share/k72/|^usr/share/applications/[^/]+\.desktop$|^usr/share/metainfo/[^/]+\.metainfo\.xml$|^usr/share/man/(ja/)?man1/(K72|hy3)\.1\.gz$|^usr/share/icons/hicolor/[^/]+/apps/k72\.(png|svg)$|^usr/share/doc/k72/|^usr/share/lintian/overrides/k72$' || true)
[ -z "$stray" ] || problem "installed elsewhere: $stray"

exit $fail
