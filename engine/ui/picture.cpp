#include "engine/ui/picture.h"

#include "engine/render/sprite_frame_cache.h"
#include "engine/render/texture_cache.h"

namespace engine::detail {

bool findFrame(const std::string& name, TextureResType type, SpriteFrame& out) {
    if (type == TextureResType::PLIST) {
        const SpriteFrame* f = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
        if (!f || !f->getTexture()) return false;
        out = *f;
        return true;
    }
    auto tex = TextureCache::getInstance()->addImage(name);
    if (!tex) return false;
    out = SpriteFrame(std::move(tex));
    return true;
}

Scale9Sprite* addPictureHolder(Node* widget, int z) {
    Scale9Sprite* holder = Scale9Sprite::create();
    if (!holder) return nullptr;
    holder->setScale9Enabled(false);
    holder->setVisible(false);
    widget->Node::addChild(holder, z);
    return holder;
}

void fitPictureHolder(Scale9Sprite* holder, const Size& size, bool scale9Enabled, const Rect& capInsets,
                      bool hasPicture) {
    holder->setScale9Enabled(scale9Enabled);
    holder->setCapInsets(capInsets);
    holder->setAnchorPoint(Vec2(0.5f, 0.5f));
    holder->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    if (hasPicture) holder->setContentSize(size);
}

}  // namespace engine::detail
