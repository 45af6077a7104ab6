// What the picture widgets (Button, ImageView) share about the Scale9Sprite that shows a picture:
// finding it by name, the holder, and fitting the holder to the widget.
#pragma once

#include <string>

#include "engine/render/scale9_sprite.h"
#include "engine/ui/widget.h"

namespace engine::detail {

// The picture of a name: a file through the texture cache, or a frame of the sprite-frame cache.
bool findFrame(const std::string& name, TextureResType type, SpriteFrame& out);

// A hidden holder, drawn whole (not nine-sliced) until the widget says otherwise, added under
// `widget` at `z`. Null when it cannot be made.
Scale9Sprite* addPictureHolder(Node* widget, int z);

// Centres `holder` on a widget of `size` with the widget's nine-slice settings; a holder showing
// a picture takes the widget's size.
void fitPictureHolder(Scale9Sprite* holder, const Size& size, bool scale9Enabled, const Rect& capInsets,
                      bool hasPicture);

}  // namespace engine::detail
