#include "engine/ui/image_view.h"

#include <new>

#include "engine/render/node_factory.h"
#include "engine/ui/picture.h"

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
    renderer_ = detail::addPictureHolder(this, -1);
    return renderer_ != nullptr;
}

bool ImageView::initWithImage(const std::string& image, TextureResType type) {
    return init() && (image.empty() || loadTexture(image, type));
}

bool ImageView::loadTexture(const std::string& image, TextureResType type) {
    imageName_ = image;
    hasImage_ = false;
    if (!image.empty()) {
        SpriteFrame frame;
        hasImage_ = detail::findFrame(image, type, frame);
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
    if (renderer_) detail::fitPictureHolder(renderer_, getContentSize(), scale9Enabled_, capInsets_, hasImage_);
}

}  // namespace engine
