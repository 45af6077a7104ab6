#include "host/desktop/showcase_scene.h"

#include <string>

#include "app/SceneConfig.h"
#include "app/TexturePacker.h"
#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/scene.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"

namespace {

using namespace engine;

class ShowcaseScene : public Scene {
public:
    std::string sceneName() const override { return "ShowcaseScene"; }
    static ShowcaseScene* create() { return createRef<ShowcaseScene>(); }

    bool init() override {
        if (!Scene::init()) return false;
        FileUtils::getInstance()->setSearchPaths({"fonts", "sprites", "sfx"});
        TexturePacker::Sprite_ui::addSpriteFramesToCache();
        TexturePacker::Sprite_play::addSpriteFramesToCache();
        TexturePacker::Sprite_flags::addSpriteFramesToCache();
        const Size visible = Director::getInstance()->getVisibleSize();
        const float cx = visible.width / 2;

        if (auto* bg = Sprite::create("background/bg_main.jpg")) {
            bg->setPosition(cx, visible.height / 2);
            addChild(bg, 0);
        }

        auto* title = Label::createWithTTF("Engine showcase", std::string("fonts/") + SceneConfig::fontCommon, 72);
        title->setTextColor({30, 40, 90, 255});
        title->enableShadow({255, 255, 255, 200}, {3, -3});
        title->setPosition(cx, visible.height - 210);
        addChild(title, 10);

        auto* cjk = Label::createWithTTF("ピアノ  피아노  piano", std::string("fonts/") + SceneConfig::fontJP, 56);
        cjk->setTextColor({220, 60, 90, 255});
        cjk->enableShadow({0, 0, 0, 120}, {2, -2});
        cjk->setPosition(cx, visible.height - 300);
        addChild(cjk, 10);

        // A row of icons from the sheets, rotated and scaled a little to show the transforms.
        const char* icons[] = {"heart.png", "note.png", "gem.png", "level.png"};
        for (int i = 0; i < 4; ++i) {
            if (auto* s = Sprite::createWithSpriteFrameName(icons[i])) {
                s->setPosition(cx + (static_cast<float>(i) - 1.5f) * 220, visible.height - 470);
                s->setScale(1.6f);
                s->setRotation(static_cast<float>(i - 2) * 8.f);
                addChild(s, 10);
            }
        }
        // Flags.
        const std::string flags[] = {TexturePacker::Sprite_flags::us, TexturePacker::Sprite_flags::fr,
                                     TexturePacker::Sprite_flags::de, TexturePacker::Sprite_flags::jp,
                                     TexturePacker::Sprite_flags::kr};
        for (int i = 0; i < 5; ++i) {
            if (auto* f = Sprite::createWithSpriteFrameName(flags[i])) {
                f->setPosition(cx + (static_cast<float>(i) - 2.f) * 180, visible.height - 680);
                addChild(f, 10);
            }
        }
        // Tiles: one plain, one long tile as a tall nine-slice, one gold.
        float tileY = visible.height * 0.38f;
        if (auto* t = Sprite::createWithSpriteFrameName(TexturePacker::Sprite_play::piano_tile)) {
            t->setPosition(cx - 300, tileY);
            addChild(t, 10);
        }
        if (auto* lt = Scale9Sprite::createWithSpriteFrameName(TexturePacker::Sprite_play::piano_tile_long,
                                                               Rect(4, 130, 260, 8))) {
            lt->setContentSize({268, 640});
            lt->setPosition(cx, tileY);
            addChild(lt, 10);
        }
        if (auto* g = Sprite::createWithSpriteFrameName(TexturePacker::Sprite_play::piano_tile_gold)) {
            g->setPosition(cx + 300, tileY);
            addChild(g, 10);
        }

        button_ = Button::create(TexturePacker::Sprite_ui::claim_button_normal,
                                 TexturePacker::Sprite_ui::claim_button_highlight, "", TextureResType::PLIST);
        if (button_) {
            button_->setScale9Enabled(true);
            button_->setCapInsets(Rect(70, 0, 20, 128));
            button_->setContentSize({560, 128});
            button_->setName("showcase-button");
            button_->setTitleFontName(std::string("fonts/") + SceneConfig::fontCommon);
            button_->setTitleFontSize(48);
            button_->setTitleText("Tap me");
            button_->setPosition(cx, 260);
            button_->addClickEventListener([this](Ref*) {
                ++clicks_;
                button_->setTitleText("Tapped " + std::to_string(clicks_) + (clicks_ == 1 ? " time" : " times"));
            });
            addChild(button_, 20);
        }
        return true;
    }

private:
    Button* button_ = nullptr;
    int clicks_ = 0;
};

}  // namespace

engine::Scene* createShowcaseScene() { return ShowcaseScene::create(); }
