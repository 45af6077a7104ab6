// A picture as a widget: a file or a sprite-frame name, optionally nine-sliced to a content size.
// Like Button, its content size is the picture's until setContentSize is called, and the picture
// is fitted to an explicit size (sliced with nine-slice on, stretched otherwise). Not touchable
// unless setTouchEnabled(true) (then it has Button's press and click behaviour, without a look).
#pragma once

#include <string>

#include "engine/render/scale9_sprite.h"
#include "engine/ui/widget.h"

namespace engine {

class ImageView : public Widget {
public:
    static ImageView* create();
    // Null when the picture cannot be found.
    static ImageView* create(const std::string& image, TextureResType type = TextureResType::LOCAL);

    bool init() override;
    virtual bool initWithImage(const std::string& image, TextureResType type);

    // False (and no picture) when the name cannot be found; an empty name removes the picture.
    bool loadTexture(const std::string& image, TextureResType type = TextureResType::LOCAL);
    bool hasImage() const { return hasImage_; }
    const std::string& getImageName() const { return imageName_; }

    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return scale9Enabled_; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    void setContentSize(const Size& size) override;
    // The picture's own size (zero without one).
    Size getVirtualRendererSize() const;
    Scale9Sprite* getRenderer() const { return renderer_; }

protected:
    ImageView() = default;

private:
    void layout();

    Scale9Sprite* renderer_ = nullptr;
    bool hasImage_ = false;
    std::string imageName_;
    bool scale9Enabled_ = false;
    Rect capInsets_;
    bool customSize_ = false;
};

}  // namespace engine
