#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian package as it is shipped (Debian's hardening flags, no tests
# or benchmarks) in a folder of its own, and checks it: lintian reports no error
# and no warning or pedantic tag (the CP932 sample file is overridden, and the override must
# still be needed), the maintainer scripts are none (no ldconfig for the private
# sound module), the programs and the module are hardened, the AppStream
# entry validates, and the changelog and the AppStream entry name this version.
#   check-package.sh SOURCE_FOLDER WORK_FOLDER
set -euo pipefail
src=$1
work=$2

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

# Without the tests and benchmarks, and (K72_SOURCE_DATA) reading no data of the source tree.
cmake -S "$src" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK72_DEBIAN_BUILDFLAGS=ON \
  -DK72_BUILD_TESTS=OFF -DK72_BUILD_BENCH=OFF -DK72_SOURCE_DATA=OFF --no-warn-unused-cli >/dev/null
cmake --build "$work" --parallel 4 >/dev/null
rm -f "$work"/k72_*.deb
(cd "$work" && cpack -G DEB >/dev/null)
debs=("$work"/k72_*.deb)
deb=${debs[0]}
[ -f "$deb" ] || { echo "FAIL: no package was made" >&2; exit 1; }

# lintian: errors, warnings, pedantic tags and the information tags below fail, and so does an
# override that no longer matches.
tags=$(lintian --tag-display-limit 0 -I --pedantic "$deb" 2>/dev/null || true)
bad='^[EWP]: |unused-override|mismatched-override|binary-has-unneeded-section'
if grep -Eq "$bad" <<<"$tags"; then
  problem "lintian: $(grep -E "$bad" <<<"$tags" | tr '\n' ';')"
fi
# What the package brings along: xdg-open for the options' folder buttons, Qt's Wayland plugin.
[ "$(dpkg-deb -f "$deb" Recommends)" = "xdg-utils" ] || problem "Recommends: $(dpkg-deb -f "$deb" Recommends)"
[ "$(dpkg-deb -f "$deb" Suggests)" = "qt6-wayland" ] || problem "Suggests: $(dpkg-deb -f "$deb" Suggests)"
overridden=$(lintian --show-overrides "$deb" 2>/dev/null | grep '^O: ' || true)
[ "$overridden" = "O: k72: national-encoding [usr/share/k72/samples/1tp.csv]" ] ||
  problem "lintian overrides other than the CP932 sample: $overridden"

# No maintainer scripts: nothing to run at install or removal.
scripts=$(dpkg-deb --ctrl-tarfile "$deb" | tar -t | grep -Ev '^\./$|^\./(control|md5sums)$' || true)
[ -z "$scripts" ] || problem "maintainer scripts in the package: $scripts"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root"

# Hardening: position-independent, stack protector, read-only relocations bound at
# start. Fortified calls: hardening-check cannot tell a unit built without
# _FORTIFY_SOURCE from one in which no call could be fortified, so the flags are
# checked on every unit's compile line. (Control-flow protection is no flag of
# Debian 12's dpkg-buildflags.)
elves=("$root/usr/bin/K72" "$root/usr/bin/hy3" "$root"/usr/lib/*/k72/libk72_sound.so)
out=$(hardening-check --nofortify --nocfprotection "${elves[@]}" 2>&1) || problem "hardening-check: $out"
units=$(grep -c '"command"' "$work/compile_commands.json")
fortified=$(grep '"command"' "$work/compile_commands.json" | grep -e '-D_FORTIFY_SOURCE=2' | grep -c -e '-fstack-protector-strong')
[ "$units" -gt 0 ] && [ "$units" = "$fortified" ] || problem "$fortified of $units units built with _FORTIFY_SOURCE=2 and the stack protector"

metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
out=$(appstreamcli validate --no-net --pedantic "${metainfo[@]}" 2>&1) || problem "appstreamcli validate: $out"
grep -q '^[EWIP]: ' <<<"$out" && problem "appstreamcli validate --pedantic: $out"
# The desktop entry is named by the AppStream id.
id=$(sed -n 's:.*<id>\(.*\)</id>.*:\1:p' "${metainfo[@]}")
[ -f "$root/usr/share/applications/$id.desktop" ] || problem "no desktop entry $id.desktop for the AppStream id"

# The changelog's and the software centres' latest release are the package's version.
version=$(dpkg-deb -f "$deb" Version)
logged=$(zcat "$root/usr/share/doc/k72/changelog.gz" | sed -n '1s/^k72 (\([^)]*\)).*/\1/p')
[ "$logged" = "$version" ] || problem "the changelog's latest entry is ${logged:-none}, the package $version"
released=$(grep -o '<release version="[^"]*"' "${metainfo[@]}" | head -n1 | cut -d'"' -f2)
[ "$released" = "$version" ] || problem "the metainfo's latest release is ${released:-none}, the package $version"

exit $fail
