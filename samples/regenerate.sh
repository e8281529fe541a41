#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Rebuilds every sample fare file N.hy3 from its N.csv with the hy3 tool.
# Run after building (tools/k72.sh run or cmake --build build); HY3 may name another tool binary.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
hy3=${HY3:-"$here/../build/hy3"}
for csv in "$here"/[0-9]*.csv; do
  # NNtp.csv is a route's announcement file, not fare data.
  case "${csv,,}" in *tp.csv) continue ;; esac
  "$hy3" pack "$csv" "${csv%.csv}.hy3"
done
