#!/usr/bin/env bash
# Rebuilds every sprite-sheet page, background and the splash picture from the SVG
# sources, and the sprite-sheet catalogue code from the resulting frame lists.
#
#   tools/art/build.sh            (uses the build tree in $PELLARO_BUILD_DIR, default ./build)
#
# Needs: python3, rsvg-convert (librsvg2-bin), convert (imagemagick), optipng, and the
# Noto Sans font (fonts-noto-core) for the splash title: scripts/install-deps --assets.
# The outputs are committed, so building the game never runs this.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
root="$(cd "$here/../.." && pwd)"
build="${PELLARO_BUILD_DIR:-$root/build}"
catalogue_dir="${PELLARO_CATALOGUE_DIR:-$root/src/app}"
sprites="$root/resources/sprites"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

for tool in python3 rsvg-convert convert optipng; do
  command -v "$tool" >/dev/null || { echo "build.sh: $tool is missing (scripts/install-deps --assets)" >&2; exit 1; }
done

# The packer is part of the build; make sure it is current.
if [[ ! -f "$build/build.ninja" && ! -f "$build/Makefile" ]]; then
  "$root/scripts/quietly" cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release
fi
"$root/scripts/quietly" cmake --build "$build" --target pellaro-sheet-packer
packer="$build/pellaro-sheet-packer"

python3 "$here/make_svgs.py" "$here/svg"

render_folder() {  # svg folder -> png folder, one frame per file at its own size
  local src="$1" dst="$2"
  mkdir -p "$dst"
  for svg in "$src"/*.svg; do
    rsvg-convert "$svg" -o "$dst/$(basename "$svg" .svg).png"
  done
}

mkdir -p "$sprites/background"
pack_sheet() {  # sheet folder, output base name, packer options...
  local sheet="$1" base="$2"
  shift 2
  render_folder "$here/svg/$sheet" "$work/$sheet"
  "$packer" pack "$work/$sheet" "$sprites/$base.png" "$sprites/$base.plist" "$@"
  optipng -quiet -strip all -o2 "$sprites/$base.png"
}
pack_sheet ui sprite_ui_0
pack_sheet flags sprite_flags
pack_sheet play sprite_play_0 --strip-extension

for svg in "$here"/svg/background/*.svg; do
  name="$(basename "$svg" .svg)"
  rsvg-convert "$svg" -o "$work/$name.png"
  convert "$work/$name.png" -strip -sampling-factor 4:2:0 -quality 85 "$sprites/background/$name.jpg"
done
rsvg-convert "$here/svg/splash.svg" -o "$sprites/splash.png"
optipng -quiet -strip all -o2 "$sprites/splash.png"

mkdir -p "$catalogue_dir"
"$packer" catalogue "$catalogue_dir/TexturePacker.h" "$catalogue_dir/TexturePacker.cpp" \
  Sprite_flags="$sprites/sprite_flags.plist" \
  Sprite_play="$sprites/sprite_play_0.plist" \
  Sprite_ui="$sprites/sprite_ui_0.plist"
echo "build.sh: sheets, backgrounds, splash and catalogue written"
