#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# K72 in a Wayland session with an X server beside it, as Debian's GNOME
# session with XWayland: weston on its headless back end and Xvfb. With Qt's
# Wayland plugin installed and both displays named, K72 runs on X: its windows
# are on the X display, placed as on a plain X desktop (display top-left, panel
# bottom-right) and moved there as asked. Asked for Wayland, it runs on the
# compositor, and the places it is told there are not saved over the stored
# ones. Both runs end with SIGTERM, which saves the settings.
#   check-wayland-session.sh BUILD_FOLDER
# Exits 77 (skipped) when weston, Xvfb, xdotool or Qt's Wayland plugin is missing
# or weston cannot start.
set -u
build=$1

skip() { echo "check-wayland-session: $*: skipped" >&2; exit 77; }
for tool in weston Xvfb xdotool qtpaths6 cmp od; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/setup.sh installs it)"
done
plugins=$(qtpaths6 --query QT_INSTALL_PLUGINS)
[ -e "$plugins/platforms/libqwayland-generic.so" ] || skip "Qt's Wayland plugin (qt6-wayland) is not installed"

tmp=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }

. "$(dirname "$0")/wait_until.sh"

Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset 3>"$tmp/display" 2>"$tmp/xvfb.log" &
pids+=($!)
wait_until 100 test -s "$tmp/display" || { cat "$tmp/xvfb.log" >&2; echo "Xvfb did not start" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$tmp/display")"

mkdir -m 700 "$tmp/runtime"
export XDG_RUNTIME_DIR="$tmp/runtime"
socket=k72-wayland-test
weston --backend=headless-backend.so --socket="$socket" --width=1280 --height=1024 --idle-time=0 \
    >"$tmp/weston.log" 2>&1 &
pids+=($!)
if ! wait_until 100 test -S "$XDG_RUNTIME_DIR/$socket"; then
    sed 's/^/weston: /' "$tmp/weston.log" >&2
    skip "weston did not start"
fi
export WAYLAND_DISPLAY=$socket
unset QT_QPA_PLATFORM

mkdir -p "$tmp/bin" "$tmp/lib/k72" "$tmp/home"
cp "$build/K72" "$tmp/bin/"
cp "$build/libk72_sound.so" "$tmp/lib/k72/"
settings="$tmp/bin/K72.in4"

k72_pid=
start_k72() {
    env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" SDL_AUDIODRIVER=dummy "$@" "$tmp/bin/K72" \
        >>"$tmp/k72.log" 2>&1 &
    k72_pid=$!
    pids+=("$k72_pid")
}
end_k72() {
    kill -TERM "$k72_pid"
    local status=0
    wait "$k72_pid" || status=$?
    [ "$status" -eq 0 ] || problem "$1: K72 ended with status $status after SIGTERM: $(cat "$tmp/k72.log")"
}
window() { xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1; }
shown() { [ -n "$(window "$1")" ]; }
# x y width height of an X window (no window manager: no frame).
geometry() {
    xdotool getwindowgeometry --shell "$1" | awk -F= '/^(X|Y|WIDTH|HEIGHT)=/ {printf "%s ", $2}'
}

# 1. Nothing asked: X, with the windows where K72 puts them.
start_k72
if wait_until 150 shown '^集中操作盤$' && wait_until 50 shown '^ミルテカ - 型番:K72$'; then
    panel=$(window '^集中操作盤$')
    display=$(window '^ミルテカ - 型番:K72$')
    read -r dx dy _ _ <<<"$(geometry "$display")"
    [ "$dx $dy" = "0 0" ] || problem "the display is at $dx,$dy on X, not at the top-left"
    read -r px py pw ph <<<"$(geometry "$panel")"
    [ $((px + pw)) -eq 1280 ] && [ $((py + ph)) -eq 1024 ] ||
        problem "the panel is at $px,$py ${pw}x$ph on X, not at the bottom-right corner"
    # Dragged elsewhere (there is no window manager: the move is K72's own).
    xdotool windowmove --sync "$display" 200 100
    sleep 0.3
else
    problem "K72 shows no windows on the X display $DISPLAY: $(cat "$tmp/k72.log")"
fi
end_k72 "on X"
[ -s "$settings" ] || problem "on X: no settings file after SIGTERM"
cp "$settings" "$tmp/saved-on-x.in4" 2>/dev/null
# The display's place (FormInfo) lies 378 bytes before the end: 200,100 px in 1/1440 inch.
place=$(od -An -t d4 -j $(($(stat -c %s "$settings") - 378)) -N 8 "$settings" | xargs)
[ "$place" = "3000 1500" ] || problem "on X the display's place saved is '$place', not 3000 1500 (200,100 px)"

# 2. Wayland asked: no window on X, and the places read at the start saved again.
start_k72 QT_QPA_PLATFORM=wayland
sleep 3
kill -0 "$k72_pid" 2>/dev/null || problem "on Wayland K72 ended by itself: $(cat "$tmp/k72.log")"
[ -z "$(window '集中操作盤')" ] || problem "asked for Wayland, K72 showed its panel on X"
end_k72 "on Wayland"
if ! cmp -s "$settings" "$tmp/saved-on-x.in4"; then
    problem "on Wayland the settings file changed though nothing was changed: $(cmp -l "$settings" "$tmp/saved-on-x.in4" | head -5 | xargs)"
fi

exit $fail
