#!/usr/bin/env bash
# K72 developer entry point.
#   tools/k72.sh run   install what is needed, build, start K72 with the sample route
#   tools/k72.sh test  install what is needed, build, run the whole test suite headless
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
mode=${1:-}

case "$mode" in
  run|test) ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

bash "$top/tools/setup.sh"
cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" --parallel

if [ "$mode" = run ]; then
  # An empty fare folder means the current folder: start where the sample lives.
  cd "$top/samples"
  exec "$build/K72"
fi

cd "$build"
export QT_QPA_PLATFORM=offscreen
exec ctest --output-on-failure --parallel "$(nproc)" --timeout 600
