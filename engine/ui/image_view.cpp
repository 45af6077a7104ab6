#include "engine/ui/image_view.h"

#include <new>

#include "engine/render/node_factory.h"
#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine {

ImageView* ImageView::create() {
    return detail::finishCreate(new (std::nothrow) ImageView(), [](ImageView* v) { return v->init(); });
}

ImageView* ImageView::create(const std::string& image, TextureResType type) {
    return detail::finishCreate(new (std::nothrow) ImageView(),
                                [&](ImageView* v) { return v->initWithImage(image, type); });
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    renderer_ = Scale9Sprite::create();
    if (!renderer_) return false;
    renderer_->setScale9Enabled(false);
    renderer_->setVisible(false);
    Node::addChild(renderer_, -1);
    return true;
}

bool ImageView::initWithImage(const std::string& image, TextureResType type) {
    return init() && (image.empty() || loadTexture(image, type));
}

bool ImageView::loadTexture(const std::string& image, TextureResType type) {
    imageName_ = image;
    hasImage_ = false;
    if (!image.empty()) {
        SpriteFrame frame;
        if (type == TextureResType::PLIST) {
            if (const SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(image)) {
                frame = *f;
                hasImage_ = frame.getTexture() != nullptr;
            }
        } else if (auto tex = TextureCache::getInstance()->addImage(image)) {
            frame = SpriteFrame(std::move(tex));
            hasImage_ = true;
        }
        if (hasImage_) {
            renderer_->setSpriteFrame(frame, capInsets_);
            if (!customSize_) Node::setContentSize(frame.getOriginalSize());
        }
    }
    renderer_->setVisible(hasImage_);
    layout();
    return hasImage_ || image.empty();
}

void ImageView::setScale9Enabled(bool enabled) {
    scale9Enabled_ = enabled;
    layout();
}

void ImageView::setCapInsets(const Rect& capInsets) {
    capInsets_ = capInsets;
    layout();
}

void ImageView::setContentSize(const Size& size) {
    customSize_ = true;
    Node::setContentSize(size);
    layout();
}

Size ImageView::getVirtualRendererSize() const { return hasImage_ ? renderer_->getOriginalSize() : Size(); }

void ImageView::layout() {
    if (!renderer_) return;
    const Size& size = getContentSize();
    renderer_->setScale9Enabled(scale9Enabled_);
    renderer_->setCapInsets(capInsets_);
    renderer_->setAnchorPoint(Vec2(0.5f, 0.5f));
    renderer_->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    if (hasImage_) renderer_->setContentSize(size);
}

}  // namespace engine
