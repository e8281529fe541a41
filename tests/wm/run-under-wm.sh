#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs a command under a private X server (Xvfb, on a free display number) with
# the openbox window manager, for tests that need what only a window manager
# does: moving windows, double-clicks after a press, window hints.
#
#   run-under-wm.sh PROGRAM [ARGS...]
#
# The program gets DISPLAY and QT_QPA_PLATFORM=xcb. The server and the window
# manager are stopped when the program ends, whatever its result. Exits with the
# program's status; 77 (skipped) when Xvfb, openbox, xprop or xdotool is missing.
set -u

# Listing a gtest program's tests needs no display.
for arg in "$@"; do
    if [ "$arg" = "--gtest_list_tests" ]; then exec "$@"; fi
done

for tool in Xvfb openbox xprop xdotool; do
    if ! command -v "$tool" >/dev/null 2>&1; then
        echo "run-under-wm: $tool is not installed (tools/setup.sh installs it)" >&2
        exit 77
    fi
done

work=$(mktemp -d)
xvfb_pid=""
wm_pid=""
cleanup() {
    [ -n "$wm_pid" ] && kill "$wm_pid" 2>/dev/null && wait "$wm_pid" 2>/dev/null
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$(dirname "$0")/wait_until.sh"

# Xvfb picks a free display number and writes it to the given descriptor.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
xvfb_pid=$!
if ! wait_until 100 test -s "$work/display"; then
    echo "run-under-wm: Xvfb did not start" >&2
    cat "$work/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$work/display")"

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
# openbox is up once it has named itself on the root window.
wm_up() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id"; }
if ! wait_until 100 wm_up; then
    echo "run-under-wm: openbox did not start on $DISPLAY" >&2
    cat "$work/openbox.log" >&2
    exit 1
fi

# A runtime folder of its own, as a desktop session would give.
mkdir -m 700 "$work/runtime"
XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb "$@"
