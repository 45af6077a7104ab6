// The render module: everything that puts pictures and text on screen, over SDL2's renderer,
// SDL2_image and SDL2_ttf.
//
//   renderer.h          the backend: a frame's DrawList -> SDL_RenderGeometry calls; window or
//                       offscreen (software) targets; reading pixels back, PNG screenshots
//   texture.h           a picture on the renderer; texture_cache.h one per image file
//   sprite_frame.h      a picture inside a texture page; sprite_frame_cache.h frames by name from
//                       sprite-sheet frame lists (.plist)
//   sprite.h            Sprite: one picture as one quad
//   scale9_sprite.h     Scale9Sprite: a nine-slice picture of any size
//   layer_color.h       LayerColor (a solid rectangle), ClippingRectangleNode
//   label.h             Label: TrueType text with wrapping, alignment and shadow; font_cache.h
//   screenshot.h        captureScreen
//   image.h             an RGBA picture in memory (read-back pixels, PNG files)
//
// Units: sizes and positions are design points (node.h); texture rectangles are texture pixels,
// which the game's art treats as design points. Main thread only.
#pragma once

#include "engine/render/font_cache.h"
#include "engine/render/image.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/render/renderer.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/screenshot.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_frame.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture.h"
#include "engine/render/texture_cache.h"
