#!/usr/bin/env bash
# Builds the game's three fonts into resources/fonts/ from Debian's Noto packages:
#   NotoSans-Regular.ttf        fonts-noto-core, as shipped (Latin, Greek, Cyrillic, Vietnamese)
#   NotoSansCJKjp-Regular.otf   the JP Regular face of fonts-noto-cjk's collection, subset
#   NotoSansCJKkr-Regular.otf   the KR Regular face, subset
# and their licence, OFL.txt. The full CJK faces are 16 MB each; the subsets keep what the game
# can show (tools/fonts/font_chars.py says what and why), about 1-2 MB each. Re-run it whenever
# the language files or the song catalogue change: it reads them.
#
# Usage: tools/fonts/build-fonts.sh [OUT_DIR]     (default: resources/fonts)
# Needs: fonts-noto-core fonts-noto-cjk python3-fonttools python3-brotli  (scripts/install-deps --assets)
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
repo=$(cd "$here/../.." && pwd)
py=/usr/bin/python3                 # Debian's fontTools belongs to this interpreter
out=${1:-$repo/resources/fonts}

noto_sans=/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf
cjk_ttc=/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc
for f in "$noto_sans" "$cjk_ttc"; do
  [[ -f "$f" ]] || { echo "build-fonts: $f missing (scripts/install-deps --assets)" >&2; exit 1; }
done
"$py" -c 'import fontTools.subset' 2>/dev/null ||
  { echo "build-fonts: python3-fonttools missing" >&2; exit 1; }

mkdir -p "$out"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$noto_sans" "$out/NotoSans-Regular.ttf"

# the face's index in the collection, looked up by its PostScript name rather than assumed
face_index() {
  "$py" - "$cjk_ttc" "$1" <<'EOF'
import sys
from fontTools.ttLib import TTCollection
for i, font in enumerate(TTCollection(sys.argv[1]).fonts):
    if font["name"].getDebugName(6) == sys.argv[2]:
        print(i)
        break
else:
    sys.exit(f"no face {sys.argv[2]} in {sys.argv[1]}")
EOF
}

for lang in jp kr; do
  face=NotoSansCJK${lang}-Regular
  "$py" "$here/font_chars.py" "$repo" "$lang" "$work/$lang.txt"
  # default layout features (kerning, marks, locl, ...) are kept; vertical forms are not needed
  "$py" -m fontTools.subset "$cjk_ttc" --font-number="$(face_index "$face")" \
    --unicodes-file="$work/$lang.txt" --name-IDs='*' --name-languages='*' --notdef-outline \
    --output-file="$out/$face.otf"
done

# OFL 1.1 text, as Debian records it for the Noto fonts (" ." marks a blank line there)
# the stand-alone licence paragraph is the "License: OFL-1.1" line that follows a blank line
awk 'on && /^[^ ]/ { exit }
     /^License: OFL-1.1$/ && prev == "" { on = 1; prev = $0; next }
     { prev = $0 }
     on { sub(/^ /, ""); if ($0 == ".") $0 = ""; print }' \
  /usr/share/doc/fonts-noto-core/copyright >"$work/ofl.txt"
[[ -s "$work/ofl.txt" ]] || { echo "build-fonts: no OFL text found" >&2; exit 1; }
{
  cat <<'EOF'
Fonts in this directory

NotoSans-Regular.ttf
  Noto Sans, Debian package fonts-noto-core, unmodified.
  Copyright 2015 Google LLC. All Rights Reserved.

NotoSansCJKjp-Regular.otf, NotoSansCJKkr-Regular.otf
  Noto Sans CJK JP and KR Regular, Debian package fonts-noto-cjk, cut down to the characters
  the game shows by tools/fonts/build-fonts.sh (glyph subsets; outlines unchanged).
  (c) 2014-2021 Adobe (http://www.adobe.com/). Noto is a trademark of Google Inc.

All three are licensed under the SIL Open Font License, Version 1.1, below. The fonts have no
Reserved Font Name, so the subsets keep their names.

EOF
  cat "$work/ofl.txt"
} >"$out/OFL.txt"

ls -l "$out"
