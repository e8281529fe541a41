#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The leak check under valgrind's memcheck instead of LeakSanitizer: the
# scripted run of the plain build, failing on any block definitely or
# indirectly lost that valgrind.supp does not name.
#   tests/leak/valgrind.sh [BUILD_FOLDER]   (default: build)
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
build=${1:-$top/build}
log=$(mktemp)
trap 'rm -f "$log"' EXIT
QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy valgrind --leak-check=full --show-leak-kinds=definite,indirect \
  --suppressions="$top/tests/leak/valgrind.supp" --num-callers=40 "$build/tests/leak/leak_tests" >"$log" 2>&1
grep -E 'definitely lost:|indirectly lost:|suppressed:|All heap blocks' "$log" | sed 's/^==[0-9]*== *//' || true
if grep -qE '(definitely|indirectly) lost: [1-9]' "$log"; then
  grep -A40 'are definitely lost' "$log" >&2
  exit 1
fi
