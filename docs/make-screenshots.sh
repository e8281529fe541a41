#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Makes the pictures of the user guide (docs/images/*.png) again.
#
#   bash docs/make-screenshots.sh [BUILD_DIR]
#
# Starts a built K72 (BUILD_DIR/K72, default build/K72) on a private X display
# with openbox, in a copy of samples/, drives it with xdotool as an operator
# would (route 1, section 1 on the keypad, a few steps, the six options pages,
# the ticket preview with samples/plugins/full.4SP) and takes each window with
# ImageMagick's import. Needs the Debian packages xvfb, openbox, xdotool and
# imagemagick; optipng, when present, makes the files smaller.
#
# The copy of K72 runs in a folder of its own, so no settings file of another
# run is read and none is written (the program is ended without the quit
# question). The pictures show the date and time of the run.
set -euo pipefail

top=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$top/build}" && pwd)
out="$top/docs/images"
for tool in Xvfb openbox xdotool import convert; do
    command -v "$tool" >/dev/null || { echo "make-screenshots: $tool is missing" >&2; exit 1; }
done
[ -x "$build/K72" ] || { echo "make-screenshots: no $build/K72; build first" >&2; exit 1; }

work=/tmp/k72-screens
rm -rf "$work"
mkdir -p "$work" "$out"
cp "$build/K72" "$work/K72"
cp "$build/libk72_sound.so" "$work/"  # the sound module, loaded from beside K72
cp -r "$top/samples" "$work/samples"

pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    wait 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

# A display number no other X server uses.
num=71
while [ -e "/tmp/.X11-unix/X$num" ] || [ -e "/tmp/.X$num-lock" ]; do num=$((num + 1)); done
export DISPLAY=":$num"
Xvfb "$DISPLAY" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 50); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
openbox >/dev/null 2>&1 &
pids+=($!)
sleep 1

(cd "$work/samples" && exec env QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy "$work/K72") >"$work/k72.log" 2>&1 &
k72=$!
pids=("$k72" "${pids[@]}")

window() {  # window ID of the window whose name is exactly $1, waiting for it
    for _ in $(seq 100); do
        local id
        id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then echo "$id"; return; fi
        sleep 0.1
    done
    echo "make-screenshots: no window \"$1\"" >&2
    exit 1
}
click() {  # click at x y of window $1's client area, then let it settle
    xdotool mousemove --window "$1" "$2" "$3" click 1
    sleep "${4:-0.4}"
}
shoot() {  # shoot WINDOW NAME: the window with its frame
    import -frame -window "$1" "$out/$2.png"
}
shoot_display() {  # the display window: its shape is cut from the screen
    import -window root -crop 621x330+0+0 +repage "$out/$1.png"
}

panel=$(window "集中操作盤")
display=$(window "ミルテカ - 型番:K72")
sleep 1
# Room for the panel to widen with its ticket preview.
xdotool windowmove "$panel" 20 400
xdotool windowmove "$display" 0 0
sleep 0.5

# Keypad (client coordinates of the panel): "系統" 1 "区間" 1 "リセット".
click "$panel" 71 130    # 系統
click "$panel" 39 102    # 1
click "$panel" 103 130   # 区間
click "$panel" 39 102    # 1
click "$panel" 70 156 1  # リセット: the lamp test with "系統選別中"
shoot_display display-selecting
sleep 3.5
forward() { click "$panel" 205 58 "${1:-0.6}"; }  # データ送り
forward; forward; forward
shoot_display display
shoot "$panel" panel

# The display window's own menu, on a right click.
xdotool mousemove --window "$display" 380 40 click 3
sleep 0.6
shoot_display display-menu
xdotool key Escape
sleep 0.3

# The digit lists: a double-click on the black background of the keypad part, and back.
xdotool mousemove --window "$panel" 10 60 click --repeat 2 --delay 80 1
sleep 0.6
shoot "$panel" panel-lists
xdotool mousemove --window "$panel" 10 140 click --repeat 2 --delay 80 1
sleep 0.6

# The options dialog and its six pages.
click "$panel" 258 160 1  # 設定...
options=$(window "オプション")
page_y=(31 88 144 200 256 312)
for page in 0 1 2 3 4; do
    click "$options" 47 "${page_y[$page]}" 0.6
    shoot "$options" "options-$page"
done
click "$options" 376 89 0.6  # 放送前のサウンド...
shoot "$options" options-4-announce
click "$options" 199 89 0.3  # back to 送り・戻し時のサウンド...
click "$options" 47 "${page_y[5]}" 0.6
click "$options" 126 29 0.6  # 整理券プレビュー機能を使用する
click "$options" 555 82 1    # ... : the plug-in picker
picker=$(window "プラグインの選択")
xdotool windowactivate --sync "$picker" 2>/dev/null || true
xdotool type --delay 15 "$work/samples/plugins/full.4SP"
xdotool key Return
sleep 1
shoot "$options" options-5
click "$options" 579 355 1   # OK

# The ticket preview on the widened panel, drawn at the next step.
click "$panel" 340 13 0.8    # >>
forward 1
shoot "$panel" panel-preview

# A faster scroll, then the long stop name of row 7 on its way through.
for _ in 1 2 3; do click "$panel" 252 85 0.2; done
forward 0.6; forward 0.5
shoot_display display-scroll

# The number format of the fare cells: double-click on cell 1.
xdotool mousemove --window "$display" 75 137 click --repeat 2 --delay 80 1
dialog=$(window "数字の表示設定")
sleep 0.5
shoot "$dialog" cell-format
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key Escape
sleep 0.5

# The voice settings behind "調整" (when speech works).
click "$panel" 202 156 1.5
if voice=$(xdotool search --onlyvisible --name "^音声の調節\$" 2>/dev/null | head -n1) && [ -n "$voice" ]; then
    shoot "$voice" voice-settings
    xdotool windowactivate --sync "$voice" 2>/dev/null || true
    xdotool key Escape
    sleep 0.5
fi

# A refused route: route 2 has no fare file in the samples.
click "$panel" 71 130    # 系統
click "$panel" 70 102    # 2
click "$panel" 70 156 1  # リセット
box=$(window "ミルテカVer4")
sleep 0.3
shoot "$box" message-no-route
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
sleep 0.5

# The question when the panel is closed (openbox closes a window on Alt+F4).
xdotool windowactivate --sync "$panel" 2>/dev/null || true
xdotool key alt+F4
quit=$(window "ミルテカの終了確認")
sleep 0.3
shoot "$quit" message-quit

kill "$k72"
# The windows hold few colours: 64 keep every picture as it was seen, at a third of the size.
for png in "$out"/*.png; do convert "$png" -dither None -colors 64 "PNG8:$png"; done
if command -v optipng >/dev/null; then optipng -quiet -o2 "$out"/*.png; fi
ls -l "$out"
