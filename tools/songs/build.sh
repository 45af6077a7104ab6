#!/usr/bin/env bash
# Builds the game's songs and song catalogue from their sources:
#   tools/songs/abc/<singer>/<name>.abc  --abc2midi-->  MIDI  --pellaro-clip encode-->
#   resources/res/clip/<singer>/<name>.clip, then `pellaro-clip check` on every clip;
#   tools/songs/catalogue.sql  --sqlite3-->  resources/db/db.db, then every row's clip must exist.
#
# Usage: tools/songs/build.sh [BUILD_DIR]
#   BUILD_DIR holds (or gets) the pellaro-clip binary; default: $PELLARO_BUILD_DIR, else
#   build/release (the one ./run and ./test use).
#   PELLARO_CLIP=/path/to/pellaro-clip uses that binary instead.
# Needs abc2midi (package abcmidi), sqlite3 and python3: scripts/install-deps --assets.
# Fails on the first song that does not compile, has a bar of the wrong length or is not playable.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
build=${1:-${PELLARO_BUILD_DIR:-$root/build/release}}
clip_tool=${PELLARO_CLIP:-$build/pellaro-clip}

for tool in abc2midi sqlite3 python3; do
  command -v "$tool" >/dev/null || { echo "build.sh: $tool is missing (scripts/install-deps --assets)" >&2; exit 2; }
done
if [[ -z "${PELLARO_CLIP:-}" ]]; then
  # Incremental, so the clips are always made by the current encoder.
  [[ -f "$build/CMakeCache.txt" ]] || "$root/scripts/quietly" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
  "$root/scripts/quietly" cmake --build "$build" --target pellaro-clip
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

clips_out=$root/resources/res/clip
python3 "$here/abcbars.py" "$here"/abc/*/*.abc

count=0
for abc in "$here"/abc/*/*.abc; do
  singer=$(basename "$(dirname "$abc")")
  name=$(basename "$abc" .abc)
  mkdir -p "$work/$singer" "$clips_out/$singer"
  # abc2midi reports problems on stdout among its progress lines and still exits 0.
  log=$(abc2midi "$abc" -o "$work/$singer/$name.mid" 2>&1)
  if grep -q -i -E 'error|warning' <<<"$log"; then
    echo "$log" >&2
    echo "build.sh: abc2midi complained about $abc" >&2
    exit 1
  fi
  "$clip_tool" encode "$work/$singer/$name.mid" -o "$clips_out/$singer/$name.clip" >/dev/null
  # check exits 1 when the clip is unplayable; its warnings are for us to read.
  "$clip_tool" check "$clips_out/$singer/$name.clip"
  count=$((count + 1))
done
echo "build.sh: $count clips in $clips_out"

# Clips whose source is gone would linger in the package.
for clip in "$clips_out"/*/*.clip; do
  rel=${clip#"$clips_out"/}
  [[ -f "$here/abc/${rel%.clip}.abc" ]] || { echo "build.sh: removing $rel (no source)"; rm -f "$clip"; }
done
find "$clips_out" -mindepth 1 -type d -empty -delete

mkdir -p "$root/resources/db"
db=$root/resources/db/db.db
rm -f "$work/db.db"
sqlite3 -bail "$work/db.db" <"$here/catalogue.sql"
missing=0
while IFS='|' read -r id singer file; do
  if [[ ! -f "$clips_out/$singer/$file.clip" ]]; then
    echo "build.sh: song $id: no clip res/clip/$singer/$file.clip" >&2
    missing=1
  fi
done < <(sqlite3 "$work/db.db" "SELECT * FROM music" | awk -F'|' '{print $1 "|" $3 "|" $6}')
[[ $missing -eq 0 ]] || exit 1
mv "$work/db.db" "$db"
echo "build.sh: catalogue $db: $(sqlite3 "$db" 'SELECT count(*) FROM music') songs"

python3 "$here/songstats.py" "$clips_out"/*/*.clip
