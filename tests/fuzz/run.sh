#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the fuzz targets for longer than CTest does, several at once.
#   tests/fuzz/run.sh [SECONDS [JOBS [TARGET...]]]
# Builds them with clang in build-fuzz first. Each target's new inputs gather
# in build-fuzz/tests/fuzz/corpus/NAME, its findings (crash-*, timeout-*,
# oom-*) in build-fuzz/tests/fuzz/findings, its log in build-fuzz/tests/fuzz/logs.
# Exits non-zero when any target found something.
set -euo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
build="$top/build-fuzz"
seconds=${1:-600}
jobs=${2:-4}
shift $(( $# < 2 ? $# : 2 ))
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=($(cd "$top/tests/fuzz" && ls fuzz_*.cpp | sed 's/^fuzz_//; s/\.cpp$//'))
fi

CC=clang CXX=clang++ cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DK72_FUZZ=ON -DK72_BUILD_TESTS=OFF -DK72_BUILD_BENCH=OFF >/dev/null
cmake --build "$build" --parallel 4 --target fuzz_targets

out="$build/tests/fuzz"
mkdir -p "$out/logs" "$out/findings"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  local name=$1 dict=() extra=()
  [ -f "$top/tests/fuzz/dict/$name.dict" ] && dict=(-dict="$top/tests/fuzz/dict/$name.dict")
  [ -f "$top/tests/fuzz/options/$name.options" ] && extra=($(grep '^-' "$top/tests/fuzz/options/$name.options"))
  mkdir -p "$out/corpus/$name"
  "$out/fuzz_$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=1 -print_final_stats=1 \
    -artifact_prefix="$out/findings/$name-" "${dict[@]}" "${extra[@]}" "$out/corpus/$name" "$top/tests/fuzz/corpus/$name" \
    >"$out/logs/$name.log" 2>&1
}

status=0
pids=()
names=()
for name in "${targets[@]}"; do
  while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do sleep 1; done
  run_one "$name" &
  pids+=($!)
  names+=("$name")
done
for i in "${!pids[@]}"; do
  name=${names[$i]}
  if wait "${pids[$i]}"; then result=ok; else result=FOUND; status=1; fi
  runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$out/logs/$name.log" | grep -o '[0-9]*$' || echo '?')
  corpus=$(ls "$out/corpus/$name" | wc -l)
  printf '%-8s %-6s executions %s, corpus %s\n' "$name" "$result" "$runs" "$corpus"
done
exit $status
