#!/usr/bin/env bash
# The window's cost beside the raw SDL floor (pellaro-draw-floor), in one run under Xvfb: CPU of
# the whole process over SECONDS (default 60) while playing, on the home tab, the music tab, the
# result screen and paused, against the floor's 60 Hz full-window draw and its draw-on-change
# loop; the window's play frame CPU (the run report's frameCpuMs); start to first frame; peak
# memory of a headless song 0; the whole catalogue headless as processes, against real time.
#
#   bench/window/measure.sh [BUILD_DIR]      # default build/release; SECONDS_EACH=60
#
# PARTS picks what runs (default "all"): "window" the window runs only, "still" the draw-on-change
# floor with the result screen, the music tab and paused. BESIDE=GAME (another build's
# pellaro-piano) runs each of the chosen window screens with that game too, in the same minute, its
# rows named "... (beside)": a change measured against the code before it on one machine's load.
#
# CPU is read from /proc/PID/stat (user + system, every thread) from 2 s after the screen is
# reached (its script takes a screenshot there) for SECONDS. The window runs go side by side,
# each under an X server of its own; the headless parts run after them.
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
build="${1:-$here/build/release}"
seconds="${SECONDS_EACH:-60}"
parts="${PARTS:-all}"
beside="${BESIDE:-}"
case "$parts" in all|window|still) ;; *) echo "PARTS: all, window or still" >&2; exit 2 ;; esac
work="$(mktemp -d)"
trap '[ -n "${KEEP:-}" ] || rm -rf "$work"' EXIT
game="$build/pellaro-piano"
export SDL_AUDIODRIVER=dummy

# A player who has played a song (so the menus open on the home tab), and a long clip to play.
cat >"$work/player.txt" <<'EOF'
wait-scene ResultScene 200
wait 1
quit
EOF
"$game" --headless --seed 7 --song 0 --autoplay --script "$work/player.txt" --data-dir "$work/player" >/dev/null 2>&1
python3 "$here/bench/make-scale-clip.py" 6000 "$work/long.clip"
printf '{"remoteConfig": {"values": {"isIgnoreTutorial": "true"}}}\n' >"$work/services.json"

# scenario name, then the game's options; the script's screenshot marks the screen reached.
script() {  # name, lines...
  local name=$1; shift
  { printf '%s\n' "$@"; printf 'wait 1\nscreenshot %s\nwait 600\nquit\n' "$work/$name.mark.png"; } >"$work/$name.txt"
}
script play 'wait-scene PlayScene 30' 'wait 5'
script home 'wait-scene TopScene 30' 'wait 2'
script music 'wait-scene TopScene 30' 'wait 2' 'tap-node music' 'wait 2'
script result 'wait-scene ResultScene 300' 'wait 4'
script paused 'wait-scene PlayScene 30' 'wait 3' 'key Escape' 'wait 1'

# What each X server runs (xvfb-run starts a plain shell: the functions come from this file).
cat >"$work/fns.sh" <<'EOF'
cpu_ticks() { awk '{print $14 + $15}' "/proc/$1/stat"; }

measure_game() {  # name, options...
  local name=$1; shift
  local run="$game" script="$name"
  if [ "${name%-beside}" != "$name" ]; then run="$beside"; script="${name%-beside}"; fi
  cp -r "$work/player" "$work/data-$name"
  { sed "s|$work/$script.mark.png|$work/$name.mark.png|" "$work/$script.txt"; } >"$work/$name.script.txt"
  "$run" --window 540x960 --data-dir "$work/data-$name" --services "$work/services.json" \
    --script "$work/$name.script.txt" --report "$work/$name.report.json" "$@" >"$work/$name.log" 2>&1 &
  local pid=$!
  for _ in $(seq 1 3000); do [ -e "$work/$name.mark.png" ] && break; sleep 0.1; done
  sleep 2
  local a b hz
  hz=$(getconf CLK_TCK)
  a=$(cpu_ticks "$pid"); sleep "$seconds"; b=$(cpu_ticks "$pid")
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  python3 -c "print('{\"name\": \"$name\", \"cpuPercent\": %.2f}' % (100.0 * ($b - $a) / $hz / $seconds))" >"$work/$name.json"
}

measure_floor() {  # mode
  "$build/pellaro-draw-floor" "$1" "$seconds" "$here/resources" >"$work/floor-$1.json"
}
EOF
export work game build here seconds beside
run_x() { xvfb-run -a -s '-screen 0 1280x1024x24' bash -c "source \"$work/fns.sh\"; $*"; }

# Each screen with the game (and the build beside it), started a second apart.
screen() {  # name, options...
  local name=$1; shift
  run_x measure_game "$name" "$@" &
  sleep 1
  if [ -n "$beside" ]; then
    run_x measure_game "$name-beside" "$@" &
    sleep 1
  fi
}
if [ "$parts" != still ]; then
  run_x measure_floor play &
  sleep 1
fi
run_x measure_floor still &
sleep 1
if [ "$parts" != still ]; then
  screen play --clip "$work/long.clip" --autoplay
  screen home
fi
screen music
screen result --song 0 --autoplay
screen paused --clip "$work/long.clip"
wait

if [ "$parts" = all ]; then
  # The play frame's CPU in a window: a run of its own that ends by itself (its report is written).
  printf 'wait-scene PlayScene 30\nwait %s\nquit\n' "$seconds" >"$work/frames.txt"
  run_x "\"$game\" --window 540x960 --data-dir \"$work/data-play\" --services \"$work/services.json\" --clip \"$work/long.clip\" --autoplay --script \"$work/frames.txt\" --report \"$work/frames.report.json\" >/dev/null 2>&1"

  # Headless: peak memory of song 0, and every catalogue song as a process of its own.
  /usr/bin/time -f '%M' -o "$work/song0.rss" "$game" --headless --song 0 --autoplay --data-dir "$work/mem" \
    --report "$work/song0.report.json" >/dev/null 2>&1
  /usr/bin/time -f '%M' -o "$work/big.rss" "$game" --headless --clip "$work/long.clip" --autoplay --data-dir "$work/big" \
    --quit-after 120 --report "$work/big.report.json" >/dev/null 2>&1 || true
  ids=$(sed -n 's/^ *( *\([0-9][0-9]*\),.*/\1/p' "$here/tools/songs/catalogue.sql" | sort -n)
  start=$(date +%s.%N)
  for id in $ids; do
    "$game" --headless --song "$id" --autoplay --data-dir "$work/cat" --report "$work/cat-$id.json" >/dev/null 2>&1 || true
  done
  end=$(date +%s.%N)
else
  start=0 end=0
fi

python3 - "$work" "$start" "$end" "$parts" "$beside" <<'PY'
import glob, json, os, sys
work, start, end, parts, beside = sys.argv[1], float(sys.argv[2]), float(sys.argv[3]), sys.argv[4], sys.argv[5]
load = lambda p: json.load(open(p)) if os.path.exists(p) else {}
floor_play, floor_still = load(work + "/floor-play.json"), load(work + "/floor-still.json")
rows = []
def cpu(name, floor, limit):
    for run, label in ((name, name), (name + "-beside", name + " (beside)")):
        if run != name and not beside: continue
        g = load(f"{work}/{run}.json").get("cpuPercent", float("nan"))
        f = floor.get("cpuPercent", float("nan"))
        rows.append((f"CPU {label}", f, g, g / f if f else float("nan"), limit))
if parts != "still":
    cpu("play", floor_play, 2)
    cpu("home", floor_play, 3)
for n in ("result", "music", "paused"): cpu(n, floor_still, 2)
out = {"rows": [{"measure": m, "floor": f, "game": g, "ratio": round(r, 2), "limit": l} for m, f, g, r, l in rows]}
if parts != "all":
    print(json.dumps(out, indent=1))
    sys.exit(0)
frames = load(work + "/frames.report.json")
songs = [load(p) for p in glob.glob(work + "/cat-*.json")]
engine = sum(r.get("engineSeconds", 0) for r in songs)
startup = sum(r.get("startUpMs", 0) for r in songs) / 1000
out.update({
    "windowPlayFrameCpuMs": frames.get("frameCpuMs"),
    "floorFrameCpuMs": floor_play.get("frameCpuMs"),
    "startUpMs": frames.get("startUpMs"),
    "floorFirstPresentMs": floor_play.get("firstPresentMs"),
    "song0PeakMB": round(int(open(work + "/song0.rss").read().split()[-1]) / 1024, 1),
    "song0FrameCpuMs": load(work + "/song0.report.json").get("frameCpuMs"),
    "catalogue": {"songs": len(songs), "engineSeconds": round(engine, 1), "wallSeconds": round(end - start, 2),
                  "timesRealTime": round(engine / (end - start), 1), "startUpSeconds": round(startup, 2)},
})
print(json.dumps(out, indent=1))
PY
