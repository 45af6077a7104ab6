#!/usr/bin/env bash
# Builds the game's sound effects into resources/sfx/<name>.mp3.
#
# tools/audio/sfx.py synthesises each effect (fluidsynth GM instruments for the tonal parts, numpy
# for noise and ticks) as 44.1 kHz mono WAV; here each is encoded as mono VBR MP3 and checked
# after decoding: its length and level, and for the two loops the join, which must be no larger a
# step than the loop's own sample-to-sample steps (lame writes the encoder delay and padding into
# its header, so a gapless decoder gives back exactly the loop).
#
# Usage: tools/audio/build-sfx.sh [OUT_DIR] [NAME...]    (default: resources/sfx, every effect)
# Needs: fluidsynth fluid-soundfont-gm sox lame python3-numpy  (scripts/install-deps --assets)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
py=/usr/bin/python3
out=${1:-$repo/resources/sfx}
shift || true
lame_quality=4

for tool in fluidsynth sox lame; do
  command -v "$tool" >/dev/null || { echo "build-sfx: $tool missing (scripts/install-deps --assets)" >&2; exit 1; }
done
"$py" -c 'import numpy' 2>/dev/null || { echo "build-sfx: python3-numpy missing" >&2; exit 1; }

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$py" "$here/sfx.py" "$work" "$@"

status=0
for wav in "$work"/*.wav; do
  name=$(basename "$wav" .wav)
  lame --quiet -m m -V "$lame_quality" --noreplaygain "$wav" "$out/$name.mp3"
  lame --quiet --decode "$out/$name.mp3" "$work/$name.decoded"
  dur=$(sox --i -D "$work/$name.decoded")
  read -r pk rms < <(sox -V1 "$work/$name.decoded" -n stats 2>&1 |
    awk '/^Pk lev dB/ {p = $4} /^RMS lev dB/ {r = $4} END {print p, r}')
  join=""
  case "$name" in
    clap|SpinLoop2)
      join=$("$py" "$here/sfx.py" --check-loop "$work/$name.decoded") || status=1
      ;;
  esac
  printf '%-12s %6.3f s  peak %6s dB  rms %6s dB  %6d bytes  %s\n' \
    "$name.mp3" "$dur" "$pk" "$rms" "$(stat -c %s "$out/$name.mp3")" "$join"
done
exit $status
