#!/usr/bin/env bash
# Tap-to-sound in a window under Xvfb, key presses from xdotool: the game against the raw
# SDL_mixer floor (pellaro-latency-floor) with the same block size. Both count from reading the
# key event to the first mixed block holding the note. Needs xvfb-run and xdotool; the audio
# device is SDL's dummy driver (it mixes in real time on a timer, like a sound card).
#
#   bench/latency/measure.sh [BUILD_DIR]      # default build/release
#
# The floor takes a key every 40 ms for 20 s; the game is started RUNS times (default 12), each
# run giving its first tap and usually a miss (see below).
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build/release}"
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
note="$here/resources/res/music/note/Alto_1.mp3"
export FRAMES="${FRAMES:-256}"  # the floor's block

cat >"$work/driver.sh" <<'SH'
set -u
build="$1"; work="$2"; note="$3"; runs="$4"
press_keys() {  # $1 = window, $2 = seconds
  local n=$(( $2 * 25 ))
  for i in $(seq 1 "$n"); do
    case $(( i % 4 )) in 0) k=d;; 1) k=f;; 2) k=j;; *) k=k;; esac
    xdotool key --clearmodifiers "$k"
    sleep 0.04
  done
}
find_window() {
  for _ in $(seq 1 100); do
    w=$(xdotool search --name "$1" 2>/dev/null | head -1)
    [ -n "$w" ] && { echo "$w"; return 0; }
    sleep 0.1
  done
  return 1
}

"$build/pellaro-latency-floor" "${FRAMES:-256}" 25 "$note" >"$work/floor.json" &
floor=$!
w=$(find_window '^latency floor$') && { xdotool windowfocus "$w"; sleep 1; press_keys "$w" 20; }
wait "$floor"

# The game: each run waits for its first tap at the hit line, where a key in another lane is
# ignored; D F J K in turn start the song with the right one (its note) and a later one usually
# taps an empty lane (the miss sound). Both sounds count; a run gives one or two.
printf '0-0-0\nT\n60-30-5\n62-45-5\n64-60-5\n72-400-5\n' >"$work/short.clip"
for run in $(seq 1 "$runs"); do
  "$build/pellaro-piano" --window 540x960 --clip "$work/short.clip" --data-dir "$work/data" --quit-after 9 \
    --report "$work/game-$run.json" >"$work/game.log" 2>&1 &
  game=$!
  w=$(find_window '^pellaro piano$') && {
    xdotool windowfocus "$w"
    sleep 5
    for k in d f j k; do xdotool key --clearmodifiers "$k"; sleep 0.3; done
  }
  wait "$game"
done
SH
SDL_AUDIODRIVER=dummy xvfb-run -a -s '-screen 0 1280x1024x24' bash "$work/driver.sh" "$build" "$work" "$note" "${RUNS:-12}"
echo "floor: $(cat "$work/floor.json")"
python3 - "$work" <<'PY'
import glob, json, math, sys
# A run's report holds one or two delays: p50 is the first, max the second.
values = []
for path in glob.glob(sys.argv[1] + "/game-*.json"):
    t = json.load(open(path))["tapToSoundMs"]
    if t["count"] >= 1: values.append(t["p50"])
    if t["count"] >= 2: values.append(t["max"])
values.sort()
rank = lambda p: values[max(1, math.ceil(p / 100 * len(values))) - 1] if values else 0
print("game:  ", json.dumps({"tapToSoundMs": {"p50": rank(50), "p99": rank(99), "max": values[-1] if values else 0,
                                             "count": len(values)}}))
PY
