#!/usr/bin/env bash
# A K72 that has just started holds nothing of sound or speech: its executable
# links none of the sound and speech libraries, and once its windows are up
# and it idles it has loaded none of them (nor the sound module), mapped no
# MeCab dictionary, started no audio thread and runs no child process. It is
# started once with the module in the installed place (../lib/k72) and once
# without any: both times it must start and keep running.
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

# Starts the copy in $tmp/bin and watches it through its start-up and the first seconds of idling.
check_idle() {
  local what=$1 findings=
  mkdir -p "$tmp/home"
  (cd "$tmp" && exec env HOME="$tmp/home" XDG_CONFIG_HOME="$tmp/home/config" XDG_RUNTIME_DIR="$tmp/home" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy "$tmp/bin/K72" >"$tmp/k72.log" 2>&1) &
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

mkdir -p "$tmp/bin" "$tmp/lib/k72"
cp "$build/K72" "$tmp/bin/"
cp "$build/libk72_sound.so" "$tmp/lib/k72/"
check_idle "with the module installed"
rm "$tmp/lib/k72/libk72_sound.so"
check_idle "without the module"

exit $fail
