// A nine-slice sprite: a picture cut by its centre rectangle into corners (kept at their size),
// edges (stretched along one axis) and the centre (stretched both ways), so a small picture can
// frame any content size.
//
// The centre rectangle ("cap insets") is given in the picture's points with a top-left origin, as
// in an image editor: Rect(4, 4, 260, 260) on a 268 x 268 picture leaves 4-point caps. A zero rect
// means the middle third. When the content is smaller than the two caps of an axis together, the
// caps shrink in proportion and the centre vanishes, so nothing overlaps or turns inside out.
// Trimmed frames are sliced as the trimmed picture (their transparent margins are not kept).
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite_frame.h"

namespace engine {

class Scale9Sprite : public Node {
public:
    static Scale9Sprite* create();
    // Null when the file cannot be loaded or the frame is not in the sprite-frame cache.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(const SpriteFrame* frame, const Rect& capInsets = Rect());

    bool init() override;
    virtual bool initWithFile(const std::string& file, const Rect& capInsets);
    virtual bool initWithSpriteFrame(const SpriteFrame* frame, const Rect& capInsets);

    // Shows another picture. The content size stays what setContentSize made it; until then it is
    // the picture's original size.
    void setSpriteFrame(const SpriteFrame& frame, const Rect& capInsets = Rect());
    bool setSpriteFrame(const std::string& frameName);
    const SpriteFrame& getSpriteFrame() const { return frame_; }
    Texture* getTexture() const { return frame_.getTexture(); }

    void setCapInsets(const Rect& capInsets);
    // The centre rectangle in use (the middle third when none was given).
    Rect getCapInsets() const;
    Size getOriginalSize() const { return frame_.getOriginalSize(); }
    // Another name for the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }

    // Off: the picture is stretched over the content size as one quad.
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }

    void setContentSize(const Size& size) override;
    void draw(DrawList& list, const AffineTransform& nodeToWindow, const Color4B& displayed) override;

protected:
    Scale9Sprite() = default;

private:
    void updateGrid();

    SpriteFrame frame_;
    Rect capInsets_;
    bool scale9Enabled_ = true;
    bool gridDirty_ = true;
    bool sizeSet_ = false;
    // Grid lines: xs_/ys_ in node space (ys_ bottom to top), us_/vs_ as fractions of the picture
    // (vs_ from the top, matching ys_ order).
    float xs_[4] = {};
    float ys_[4] = {};
    float us_[4] = {};
    float vs_[4] = {};
    Vec2 uvCorner_[4];  // the picture's corner coordinates in the texture, addQuad order
};

}  // namespace engine
