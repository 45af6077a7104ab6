#!/usr/bin/env bash
# Renders the sample set into two listening files and their spectrograms, to judge it by eye:
#   scale.wav / scale.png    C major from C2 to C7, one note every 0.4 s, each sample played whole
#                            and mixed as the game overlaps them (even loudness, clean attacks)
#   octaves.wav / octaves.png  every C from C1 to C8 at full length, one after the other
#                            (natural release, no click at the cut)
# Usage: tools/audio/preview-notes.sh [OUT_DIR]   (default /tmp/notes-preview)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
notes=$repo/resources/res/music/note
out=${1:-/tmp/notes-preview}
mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

name_of() {   # key -> sample name
  /usr/bin/python3 -c "import sys; sys.path.insert(0, '$here'); import note_names; print(note_names.note_table()[$1])"
}

decode() {    # key -> decoded wav path
  local wav="$work/$1.wav"
  [[ -f "$wav" ]] || lame --quiet --decode "$notes/$(name_of "$1").mp3" "$wav"
  echo "$wav"
}

# C major from C2 (36) to C7 (96): each note delayed by 0.4 s per step, all mixed down
step=0.4
inputs=()
i=0
for octave_base in 36 48 60 72 84; do
  for degree in 0 2 4 5 7 9 11; do
    inputs+=(-v 1 "|sox $(decode $((octave_base + degree))) -p pad $(awk "BEGIN{print $i * $step}")")
    i=$((i + 1))
  done
done
inputs+=(-v 1 "|sox $(decode 96) -p pad $(awk "BEGIN{print $i * $step}")")
sox -m "${inputs[@]}" "$out/scale.wav" norm -1
sox "$out/scale.wav" -n spectrogram -x 1400 -y 400 -t "C major C2-C7, 0.4 s apart" -o "$out/scale.png"

octaves=()
for key in 24 36 48 60 72 84 96 108; do octaves+=("$(decode $key)"); done
sox "${octaves[@]}" "$out/octaves.wav"
sox "$out/octaves.wav" -n spectrogram -x 1400 -y 400 -t "C1 .. C8, whole samples" -o "$out/octaves.png"
echo "$out/scale.png $out/octaves.png"
