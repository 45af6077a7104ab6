#!/usr/bin/env bash
# A clip of 100,000 main tiles (bench/make-tile-clip.py) played headless by the bot, RUNS times
# (default 3) to its end (about 5.6 hours of song: building, playing, finishing and letting go of
# the board) and RUNS times for its first 30 s (the board built): each run's worst frame (the run
# report's frameCpuMs and frameWallMs max) and peak memory (maximum resident set), then medians.
#
#   bench/tile-clip-runs.sh [BUILD_DIR]     # default build/release; TILES=100000 RUNS=3
set -euo pipefail
here="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$here/build/release}"
tiles="${TILES:-100000}"
runs="${RUNS:-3}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
export SDL_AUDIODRIVER=dummy
python3 "$here/bench/make-tile-clip.py" "$tiles" "$work/tiles.clip"
for part in whole first30s; do
  for i in $(seq 1 "$runs"); do
    rm -rf "$work/data"
    limit=()
    [[ "$part" == first30s ]] && limit=(--quit-after 30)
    /usr/bin/time -f '%M' -o "$work/rss" "$build/pellaro-piano" --headless --clip "$work/tiles.clip" --autoplay \
      --data-dir "$work/data" --report "$work/$part-$i.json" "${limit[@]}" >/dev/null 2>&1 || true
    printf '%s\n' "$(tail -n 1 "$work/rss")" >"$work/$part-$i.rss"
  done
done
python3 - "$work" "$runs" <<'PY'
import json, statistics, sys
work, runs = sys.argv[1], int(sys.argv[2])
out = {}
for part in ("whole", "first30s"):
    rows = []
    for i in range(1, runs + 1):
        r = json.load(open(f"{work}/{part}-{i}.json"))
        rows.append({"frames": r["frames"], "worstFrameCpuMs": r["frameCpuMs"]["max"],
                     "worstFrameWallMs": r["frameWallMs"]["max"], "peakMB": round(int(open(f"{work}/{part}-{i}.rss").read()) / 1024, 1)})
    med = {k: statistics.median(row[k] for row in rows) for k in ("worstFrameCpuMs", "worstFrameWallMs", "peakMB")}
    out[part] = {"runs": rows, "median": med}
print(json.dumps(out, indent=1))
PY
