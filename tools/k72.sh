#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# K72 developer entry point.
#   tools/k72.sh run   install what is needed, build what running needs (K72, its sound
#                      module, hy3), start K72 with the sample route
#   tools/k72.sh test  install what is needed, check the formatting and licence lines of the sources
#                      (tools/check-style.sh), build everything, run the whole test suite headless,
#                      then again built with the address and undefined-behaviour sanitizers,
#                      then each fuzz target for a few seconds (clang, libFuzzer)
#   tools/k72.sh package  install what is needed and make the Debian package in build-package/,
#                      with Debian's hardening flags and without the tests and benchmarks
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
mode=${1:-}

case "$mode" in
  run|test|package) ;;
  *) echo "usage: $0 run|test|package" >&2; exit 2 ;;
esac

bash "$top/tools/setup.sh" "$mode"

if [ "$mode" = package ]; then
  # As the package test builds it: Debian's flags, and no reading of the source tree's data.
  pkg="$top/build-package"
  cmake -S "$top" -B "$pkg" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK72_DEBIAN_BUILDFLAGS=ON \
    -DK72_BUILD_TESTS=OFF -DK72_BUILD_BENCH=OFF -DK72_SOURCE_DATA=OFF >/dev/null
  cmake --build "$pkg" --parallel
  rm -f "$pkg"/k72_*.deb
  (cd "$pkg" && cpack -G DEB >/dev/null)
  ls "$pkg"/k72_*.deb
  exit 0
fi
# The test build treats warnings as errors, so that none creeps in.
werror=OFF
[ "$mode" = test ] && werror=ON
# The run command builds neither the tests nor the benchmarks, and needs none of their packages.
tests=ON
[ "$mode" = run ] && tests=OFF
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK72_WERROR=$werror \
  -DK72_BUILD_TESTS=$tests -DK72_BUILD_BENCH=$tests >/dev/null

if [ "$mode" = run ]; then
  # Only what running needs: the tests and benchmarks wait for the test command.
  cmake --build "$build" --parallel --target K72 k72_sound hy3
  # An empty fare folder means the current folder: start where the sample lives.
  cd "$top/samples"
  exec "$build/K72"
fi

# The house rules first: a file not formatted as .clang-format says, or without its licence
# line, fails the test command before anything is built.
if [ "$mode" = test ]; then
  bash "$top/tools/check-style.sh"
fi

cmake --build "$build" --parallel

export QT_QPA_PLATFORM=offscreen
(cd "$build" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

# The same suite once more under AddressSanitizer and UndefinedBehaviorSanitizer.
# Leaks are checked by their own run; here every report of the two others fails.
asan="$top/build-asan"
cmake -S "$top" -B "$asan" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK72_SANITIZE=ON -DK72_BUILD_BENCH=OFF >/dev/null
cmake --build "$asan" --parallel
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
# With no session bus named, libdbus forks a child to launch one while K72's
# other threads run; in a sanitizer build that child can spin for ever on a
# sanitizer lock another thread held at the fork, and K72 never shows. A bus
# address where none listens is refused at once, with no child.
export DBUS_SESSION_BUS_ADDRESS="${DBUS_SESSION_BUS_ADDRESS:-unix:path=$asan/no-session-bus}"
(cd "$asan" && ctest --output-on-failure --parallel "$(nproc)" --timeout 600)

# Every fuzz target a few seconds from its seeds; tests/fuzz/run.sh runs them longer.
fuzz="$top/build-fuzz"
CC=clang CXX=clang++ cmake -S "$top" -B "$fuzz" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DK72_FUZZ=ON \
  -DK72_BUILD_TESTS=OFF -DK72_BUILD_BENCH=OFF >/dev/null
cmake --build "$fuzz" --parallel --target fuzz_targets
cd "$fuzz"
exec ctest --output-on-failure --parallel "$(nproc)" --timeout 600 -L fuzz
