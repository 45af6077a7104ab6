// A sprite: one picture (a whole texture, a rectangle of it, or a sprite frame) drawn as one quad.
//
// Its content size is the frame's original (untrimmed) size; setting another content size
// stretches the picture to it. Trimmed frames keep their transparent margins as space, so anchors
// and layout see the original size. Blending follows the texture's alpha and the displayed
// opacity (the renderer copies opaque pictures drawn fully opaque without blending).
#pragma once

#include <memory>
#include <string>

#include "engine/core/node.h"
#include "engine/render/sprite_frame.h"

namespace engine {

class Sprite : public Node {
public:
    // An empty sprite (draws nothing until it gets a texture or frame).
    static Sprite* create();
    // Null when the file cannot be loaded.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    // Null when no frame of that name is in the sprite-frame cache.
    static Sprite* createWithSpriteFrameName(const std::string& name);
    static Sprite* createWithSpriteFrame(const SpriteFrame* frame);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture);
    static Sprite* createWithTexture(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated = false);

    bool init() override;
    virtual bool initWithFile(const std::string& file);
    virtual bool initWithFile(const std::string& file, const Rect& rect);
    virtual bool initWithSpriteFrameName(const std::string& name);
    virtual bool initWithSpriteFrame(const SpriteFrame* frame);
    virtual bool initWithTexture(std::shared_ptr<Texture> texture, const Rect& rect, bool rotated);

    // Shows another frame; the content size becomes its original size.
    virtual void setSpriteFrame(const SpriteFrame& frame);
    // Ignored (the sprite keeps its frame) when the cache has no frame of that name.
    void setSpriteFrame(const std::string& frameName);
    const SpriteFrame& getSpriteFrame() const { return frame_; }
    bool isFrameDisplayed(const SpriteFrame* frame) const;

    // The whole texture of a file (ignored when it cannot be loaded), or a given texture.
    void setTexture(const std::string& file);
    virtual void setTexture(std::shared_ptr<Texture> texture);
    Texture* getTexture() const { return frame_.getTexture(); }

    // A rectangle of the current texture (pixels, top-left origin), untrimmed; the content size
    // becomes the rectangle's size (or untrimmedSize).
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return frame_.getRect(); }
    bool isTextureRectRotated() const { return frame_.isRotated(); }

    void setFlippedX(bool flipped);
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped);
    bool isFlippedY() const { return flippedY_; }

    void setContentSize(const Size& size) override;
    void draw(DrawList& list, const AffineTransform& nodeToWindow, const Color4B& displayed) override;

protected:
    Sprite() = default;

private:
    void updateQuad();

    SpriteFrame frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
    bool quadDirty_ = true;
    // Node-space corners and texture coordinates in addQuad order (TL, TR, BR, BL).
    Vec2 local_[4];
    Vec2 uv_[4];
};

}  // namespace engine
