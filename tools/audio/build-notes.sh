#!/usr/bin/env bash
# Renders the 88-key piano sample set into resources/res/music/note/<name>.mp3.
#
# Each key is one MIDI note on GM program 0 (acoustic grand) rendered dry by fluidsynth from the
# FluidR3 GM soundfont, then: mono, leading silence trimmed (a tap must sound at once), cut to 2.5 s
# with a 0.3 s fade so every sample ends in its natural release, levelled to one loudness, and
# encoded as mono VBR MP3. The level is set on a K-weighted RMS of the first half second (the part
# a player hears while the next tile comes), capped so no peak passes -1 dBFS; that keeps the bass
# from sounding louder than the treble, which a peak normaliser would not.
#
# Usage: tools/audio/build-notes.sh [OUT_DIR]       (default: resources/res/music/note)
#        tools/audio/build-notes.sh --report [DIR]  loudness and size figures of an existing set
# Needs: fluidsynth fluid-soundfont-gm sox lame  (scripts/install-deps --assets)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
py=/usr/bin/python3                 # Debian's interpreter, whatever python3 is first on PATH
sf2=${SF2:-/usr/share/sounds/sf2/FluidR3_GM.sf2}

hold=1.8          # seconds the key is held before its release starts
length=2.5        # seconds kept of each sample
fade=0.3          # fade-out at the end of the cut
velocity=100
target_db=-20     # K-weighted RMS of the first 0.5 s, dBFS
peak_db=-1        # no sample peak above this
lame_quality=${LAME_V:-3}    # lame -V; about 60 kbit/s for these mono samples, 1.6 MB for the set

# K-weighting as sox filters: drop the sub-bass the ear hardly hears, lift the presence band
kweight=(highpass 60 treble 4 1500)

# RMS (dB) of the first half second, K-weighted, of a mono file
kweighted_rms() {
  sox -V1 "$1" -n trim 0 0.5 "${kweight[@]}" stats 2>&1 | awk '/^RMS lev dB/ {print $4}'
}

peak_db_of() {
  sox -V1 "$1" -n stats 2>&1 | awk '/^Pk lev dB/ {print $4}'
}

render_one() {   # name key outdir workdir
  local name=$1 key=$2 out=$3 work=$4
  local base="$work/$key"
  "$py" "$here/smf.py" "$base.mid" 0 $(awk "BEGIN{print $hold + 2}") "$key:$velocity:0:$hold"
  fluidsynth -ni -q -g 0.8 -R 0 -C 0 -O float -F "$base.raw.wav" -r 44100 "$sf2" "$base.mid" \
    >/dev/null 2>&1
  # mono; start at the first sound above -60 dBFS with a 3 ms fade-in (the soundfont's samples
  # start mid-wave, a step the ear hears as a click); cut; fade into the cut
  sox -V1 "$base.raw.wav" -c 1 "$base.cut.wav" remix - \
    silence 1 0.0005 0.1% trim 0 "$length" fade t 0.003 "$length" "$fade"
  local rms peak gain
  rms=$(kweighted_rms "$base.cut.wav")
  peak=$(peak_db_of "$base.cut.wav")
  gain=$(awk -v t="$target_db" -v r="$rms" -v p="$peak" -v m="$peak_db" \
    'BEGIN { g = t - r; if (p + g > m) g = m - p; printf "%.2f", g }')
  sox -R -V1 "$base.cut.wav" -b 16 "$base.wav" gain "$gain" dither
  lame --quiet -m m -V "$lame_quality" --noreplaygain "$base.wav" "$out/$name.mp3"
  printf '%-16s key %3d  rms %6s dB  gain %6s dB\n' "$name" "$key" "$rms" "$gain"
}

report() {   # dir: K-weighted loudness of the decoded files, spread and total size
  local dir=$1 work
  work=$(mktemp -d)
  local f
  for f in "$dir"/*.mp3; do
    lame --quiet --decode "$f" "$work/d.wav"
    printf '%s %s %s\n' "$(kweighted_rms "$work/d.wav")" "$(peak_db_of "$work/d.wav")" \
      "$(basename "$f" .mp3)"
  done | sort -n >"$work/levels"
  awk '{ if (NR == 1 || $1 < lo) { lo = $1; lon = $3 } if (NR == 1 || $1 > hi) { hi = $1; hin = $3 }
         if (NR == 1 || $2 > pk) pk = $2; n++ }
       END { printf "files %d  loudness %.1f (%s) .. %.1f (%s) dB  spread %.1f dB  highest peak %.1f dBFS\n",
             n, lo, lon, hi, hin, hi - lo, pk }' "$work/levels"
  printf 'total size %s bytes\n' "$(cat "$dir"/*.mp3 | wc -c)"
  rm -rf "$work"
}

case "${1:-}" in
  --report) report "${2:-$repo/resources/res/music/note}"; exit 0 ;;
  --one) render_one "$2" "$3" "$NOTES_OUT" "$NOTES_WORK"; exit 0 ;;   # used by the parallel run below
esac

out=${1:-$repo/resources/res/music/note}
for tool in fluidsynth sox lame; do
  command -v "$tool" >/dev/null || { echo "build-notes: $tool missing (scripts/install-deps --assets)" >&2; exit 1; }
done
[[ -f "$sf2" ]] || { echo "build-notes: soundfont $sf2 missing (fluid-soundfont-gm)" >&2; exit 1; }

mkdir -p "$out"
out=$(cd "$out" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
rm -f "$out"/*.mp3

# one "name key" pair per sample, each rendered by its own process
export NOTES_OUT=$out NOTES_WORK=$work
"$py" -c "
import sys; sys.path.insert(0, sys.argv[1])
import note_names
for name, key in sorted(note_names.render_keys().items(), key=lambda kv: kv[1]):
    print(name, key)
" "$here" | xargs -P "$(nproc)" -n 2 "$here/build-notes.sh" --one | sort -k3n

report "$out"
