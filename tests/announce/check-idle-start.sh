#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# A K72 that has just started holds nothing of sound or speech: its executable
# links none of the sound and speech libraries, and once its windows are up
# and it idles it has loaded none of them (nor the sound module), mapped no
# MeCab dictionary, started no audio thread and runs no child process. It is
# started installed, with the module where its run path leads, and once
# without the module: both times it must start and keep running.
#   check-idle-start.sh BUILD_FOLDER
set -euo pipefail
build=$1
tmp=$(mktemp -d)
pid=
cleanup() {
  if [ -n "$pid" ]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  rm -rf "$tmp"
}
trap cleanup EXIT

fail=0
problem() { echo "FAIL: $*" >&2; fail=1; }
sound_libs='libSDL2|libSDL2_mixer|libfluidsynth|libespeak-ng|libmecab|libpulse|libjack|libsndfile|libk72_sound'

if linked=$(ldd "$build/K72" | grep -E "$sound_libs"); then problem "K72 links: $linked"; fi

# What the process holds now of sound and speech, one finding a line.
sound_findings() {
  local p=$1 maps
  maps=$(cat "/proc/$p/maps" 2>/dev/null) || return 0
  grep -oE "[^ /]*($sound_libs)[^ ]*" <<<"$maps" | sed 's/^/loaded /' || true
  grep -oE '/var/lib/mecab/[^ ]*' <<<"$maps" | sed 's/^/mapped /' || true
  grep -h '^SDL' /proc/"$p"/task/*/comm 2>/dev/null | sed 's/^/thread /' || true
  local c
  for c in $(cat /proc/"$p"/task/*/children 2>/dev/null); do echo "child $(cat /proc/"$c"/comm 2>/dev/null)"; done
}

# Starts the installed copy and watches it through its start-up and the first seconds of idling.
check_idle() {
  local what=$1 findings=
  mkdir -p "$tmp/home"
  (cd "$tmp" && exec env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_RUNTIME_DIR="$tmp/home" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$tmp/usr/bin/K72" >"$tmp/k72.log" 2>&1) &
  pid=$!
  for _ in $(seq 60); do
    findings+=$(sound_findings "$pid")$'\n'
    sleep 0.05
  done
  if ! kill -0 "$pid" 2>/dev/null; then
    problem "$what: K72 ended: $(cat "$tmp/k72.log")"
  fi
  findings=$(grep -v '^$' <<<"$findings" | sort -u | tr '\n' ';' || true)
  [ -z "$findings" ] || problem "$what: during start-up and idling: $findings"
  kill "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}

DESTDIR="$tmp" cmake --install "$build" --prefix /usr >/dev/null
module=$(find "$tmp/usr/lib" -name libk72_sound.so)
[ -f "$module" ] || problem "the sound module is not installed"
check_idle "with the module installed"
rm -f "$module"
check_idle "without the module"

exit $fail
