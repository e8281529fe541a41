#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# What the screen reader Orca says for the operation panel, from Orca's own debug log
# (every line it would speak is logged as "SPEECH OUTPUT: '…'"): a Tab walk through the
# panel speaks the name of every control that takes focus, and a route setting and each
# step from the keyboard speak the stop name and fares. Runs K72 from the samples folder
# in a fresh home, inside a session bus of its own with Qt's AT-SPI bridge on, under
# run-under-wm.sh (Xvfb and openbox).
#   run-under-wm.sh check-orca.sh BUILD_FOLDER SAMPLES_FOLDER
# Exits 77 (skipped) when orca is not installed. ORCA_LOG_COPY=FILE keeps Orca's log.
set -u
build=$1
samples=$2

skip() { echo "check-orca: $*: skipped" >&2; exit 77; }
for tool in orca dbus-run-session xdotool flock pgrep; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed (tools/setup.sh installs it)"
done

if [ -z "${CHECK_ORCA_INSIDE:-}" ]; then
    export CHECK_ORCA_INSIDE=1
    exec dbus-run-session -- "$0" "$@"
fi

# Orca runs once per user: a second one refuses to start, and "orca --replace" kills every
# other of the user's, a screen reader in use or this test of another build. Runs of this test
# take turns through a lock, and one skips while the user's own Orca runs.
exec 9>"${TMPDIR:-/tmp}/k72-orca-test-$(id -u).lock"
flock -w 600 9 || { echo "FAIL: another run of this test held the lock for 10 minutes" >&2; exit 1; }
if pgrep -u "$(id -u)" -x orca >/dev/null; then
    skip "an Orca of this user is running (the test would have to end it)"
fi

tmp=$(mktemp -d)
pids=()
cleanup() {
    local p
    for p in "${pids[@]}"; do kill "$p" 2>/dev/null && wait "$p" 2>/dev/null; done
    [ -n "${ORCA_LOG_COPY:-}" ] && cp "$tmp/orca.log" "$ORCA_LOG_COPY" 2>/dev/null
    rm -rf "$tmp"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

. "$(dirname "$0")/wait_until.sh"

export HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/.config" XDG_DATA_HOME="$tmp/home/.local/share"
mkdir -p "$HOME"
cp -r "$samples" "$tmp/samples"
# No sound card: the speech and sounds play to nothing.
export SDL_AUDIODRIVER=dummy QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 LANG=C.UTF-8
(cd "$tmp/samples" && exec "$build/K72") >"$tmp/k72.log" 2>&1 &
pids+=($!)
panel=""
find_panel() { panel=$(xdotool search --name '^集中操作盤$' 2>/dev/null | head -n1); [ -n "$panel" ]; }
wait_until 200 find_panel || { echo "FAIL: the panel did not appear" >&2; cat "$tmp/k72.log" >&2; exit 1; }

orca --debug-file="$tmp/orca.log" >"$tmp/orca.out" 2>&1 &
pids+=($!)
orca_ready() { grep -q "SPEECH OUTPUT" "$tmp/orca.log" 2>/dev/null; }
wait_until 300 orca_ready || { echo "FAIL: orca did not start" >&2; cat "$tmp/orca.out" >&2; exit 1; }
sleep 2
# The panel active, and Orca following it (it says the panel's name): on a busy machine the
# first activation can come before Orca watches the focus, so it is asked again.
panel_spoken() { grep -q "SPEECH OUTPUT: '集中操作盤" "$tmp/orca.log" 2>/dev/null; }
for _ in 1 2 3 4 5; do
    xdotool windowactivate --sync "$panel" 2>/dev/null || xdotool windowfocus --sync "$panel"
    wait_until 50 panel_spoken && break
    xdotool windowactivate --sync "$(xdotool search --name '^ミルテカ' 2>/dev/null | head -n1)" 2>/dev/null
    sleep 0.5
done
panel_spoken || { echo "FAIL: Orca never followed the panel's focus" >&2; exit 1; }
sleep 1.5

spoken_count() { grep -c "SPEECH OUTPUT" "$tmp/orca.log"; }
# Sends a key and waits until Orca has said something more (or five seconds: a busy machine
# delays Orca, and a key sent before it has spoken the last focus would be passed over).
press() {
    local before
    before=$(spoken_count)
    # A key goes to the panel only while it is the active window (xdotool sends it otherwise as
    # a synthetic event, which Qt passes over): on a busy machine the activation may lag.
    [ "$(xdotool getactivewindow 2>/dev/null)" = "$panel" ] || xdotool windowactivate --sync "$panel" 2>/dev/null
    xdotool key --window "$panel" "$1"
    local tries=50
    while [ "$tries" -gt 0 ] && [ "$(spoken_count)" -le "$before" ]; do sleep 0.1; tries=$((tries - 1)); done
    sleep 0.4
}
# Waits until Orca has been silent for a second (at most twenty seconds).
quiet() {
    local last now tries=200 still=0
    last=$(spoken_count)
    while [ "$tries" -gt 0 ] && [ "$still" -lt 10 ]; do
        sleep 0.1
        now=$(spoken_count)
        if [ "$now" -eq "$last" ]; then still=$((still + 1)); else still=0; last=$now; fi
        tries=$((tries - 1))
    done
}
# Orca keeps its log open and writes it at its own offset: the marks go to a file of
# their own, as times of the log's clock.
mark() { echo "$1 $(date +%H:%M:%S.%6N)" >>"$tmp/marks"; }

# Route 1, section 1 on the keypad from the keyboard (S 系統, K 区間), then リセット (Enter).
mark route
press s; press 1; press k; press 1; press Return
sleep 4  # the lamp test, then the first row
quiet
mark step-1
press Right
quiet
mark step-2
press Right
quiet
mark tab-walk
for _ in $(seq 1 "${ORCA_TABS:-28}"); do press Tab; done
quiet
mark end

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }
at() { grep "^$1 " "$tmp/marks" | cut -d' ' -f2; }
spoken() {  # the lines Orca spoke between two marks
    grep "SPEECH OUTPUT" "$tmp/orca.log" | awk -v from="$(at "$1")" -v to="$(at "$2")" '$1 >= from && $1 < to' |
        sed "s/.*SPEECH OUTPUT: '\(.*\)' *{'established.*/\1/" | grep -v '^tab $'
}
echo "--- route setting"; spoken route step-1
echo "--- step 1"; spoken step-1 step-2
echo "--- step 2"; spoken step-2 tab-walk
echo "--- Tab walk"; spoken tab-walk end

# Every control of the panel that takes focus says its name on the walk.
for name in 7 8 9 4 5 6 1 2 3 0 系統 区間 リセット 'データ戻し' 'データ送り' 表示消去 OFF \
    深夜料金 '設定\.\.\.' 'ﾊﾞｰｼﾞｮﾝ' 整理券プレビュー; do
    spoken tab-walk end | grep -q -- "^$name[ .]" || problem "the Tab walk did not speak \"$name\""
done
spoken route step-1 | grep -q "次は 駅前" || problem "the route setting did not speak the first stop"
spoken step-1 step-2 | grep -q "次は 本町一丁目" || problem "the first step did not speak its stop"
spoken step-1 step-2 | grep -q "整理券 2番 乗車なし" || problem "the first step did not speak its ticket's cell"
spoken step-2 tab-walk | grep -q "次は 市役所前" || problem "the second step did not speak its stop"
spoken step-2 tab-walk | grep -q "1番 210円" || problem "the second step did not speak the first cell's fare"
exit $fail
