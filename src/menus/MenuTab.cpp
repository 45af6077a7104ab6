#include "menus/MenuTab.h"

#include "app/AppUtils.h"
#include "app/ScreenUtils.h"
#include "app/TexturePacker.h"
#include "engine/render/label.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/scroll_view.h"
#include "menus/MusicMenuItem.h"
#include "popups/MenuWidgets.h"

using engine::Rect;
using engine::Size;
using engine::Vec2;
using UI = TexturePacker::Sprite_ui;

bool MenuTab::initTab(MenuTabHost& host, const std::string& name) {
    if (!engine::Node::init()) return false;
    _host = &host;
    setName(name);
    setAnchorPoint(Vec2(0, 0));
    setPosition(ScreenUtils::bottomLeft());
    return true;
}

int PracticeSpeeds::of(int songId) const {
    auto it = _speeds.find(songId);
    return it == _speeds.end() ? 0 : it->second;
}

int PracticeSpeeds::cycle(int songId) {
    const int now = of(songId);
    const int next = now == 0 ? 50 : now == 50 ? 75 : 0;
    _speeds[songId] = next;
    return next;
}

engine::ScrollView* MenuTab::createList(const std::string& name, float heightInset, float topInset, float innerHeight,
                                        bool scrollBar) {
    const Size visible = ScreenUtils::visibleSize;
    const float W = visible.width, H = visible.height;
    const float T = static_cast<float>(ScreenUtils::maxY) - AppUtils::safeArea().getMaxY();
    engine::ScrollView* list = engine::ScrollView::create();
    list->setName(name);
    list->setDirection(engine::ScrollView::Direction::VERTICAL);
    if (!scrollBar) list->setScrollBarEnabled(false);
    list->setBounceEnabled(true);
    list->setContentSize(Size(W, H - heightInset - T));
    list->setAnchorPoint(Vec2(0.5f, 1));
    list->setPosition(W / 2, H - topInset - T);
    list->setInnerContainerSize(Size(W, innerHeight));
    return list;
}

engine::Node* createRowBackground(const Size& size) {
    engine::Node* card = MenuWidgets::makeSliced(UI::common_button, Rect(40, 40, 20, 20), size);
    if (card) {
        card->setOpacity(222);
        card->setColor(engine::Color3B::WHITE);
    } else {
        card = engine::Node::create();
        card->setContentSize(size);
    }
    return card;
}

void setLeftCentre(engine::Node* row, const Rect& centre) {
    if (auto* left = dynamic_cast<engine::Scale9Sprite*>(row ? row->getChildByName("leftSprite") : nullptr)) {
        left->setCapInsets(centre);
    }
}

// --- the common row ------------------------------------------------------------------------------

namespace {
constexpr float kRowButtonWidth = 300.f;
constexpr float kRowButtonInset = 20.f;  // from the row's right end
constexpr float kRowTextGap = 20.f;

void shrinkToWidth(engine::Label* label, float width) {
    const float w = label->getContentSize().width;
    if (w > width && width > 0.f) label->setScale(width / w);
}
}  // namespace

engine::Node* createCommonItem(const std::string& title, const std::string& description, const std::string& icon,
                               const std::string& buttonText, const std::string& leftFrame,
                               const std::function<void(engine::Ref*)>& callback) {
    const float rowWidth = static_cast<Size>(ScreenUtils::visibleSize).width - 40;
    const Size rowSize(rowWidth, MusicMenuItem::kRowHeight);

    engine::Node* row = createRowBackground(rowSize);
    row->setAnchorPoint(Vec2(0.5f, 0.5f));

    if (!leftFrame.empty()) {
        if (engine::Scale9Sprite* left = engine::Scale9Sprite::createWithSpriteFrameName(leftFrame)) {
            left->setName("leftSprite");
            left->setAnchorPoint(Vec2(0, 0));
            left->setPosition(0, 0);
            left->setContentSize(Size(left->getOriginalSize().width, MusicMenuItem::kRowHeight));
            row->addChild(left);
        }
    }
    if (engine::Label* t = MenuWidgets::makeLabel(title, 60, engine::Color3B{0, 25, 51})) {
        t->setName("title");
        t->setAnchorPoint(Vec2(0, 0.5f));
        t->setPosition(200, 168);
        shrinkToWidth(t, rowWidth - 200 - kRowTextGap);
        row->addChild(t);
    }
    if (!description.empty()) {
        if (engine::Label* d = MenuWidgets::makeLabel(description, 40, engine::Color3B{100, 100, 100})) {
            d->setName("description");
            d->setAnchorPoint(Vec2(0, 0.5f));
            d->setPosition(200, 84);
            // The description shares its line with the button: a long one (Vietnamese, French) is
            // drawn smaller rather than under the button.
            shrinkToWidth(d, rowWidth - kRowButtonWidth - kRowButtonInset - 200 - kRowTextGap);
            row->addChild(d);
        }
    }
    if (!icon.empty()) {
        if (engine::Sprite* i = engine::Sprite::createWithSpriteFrameName(icon)) {
            i->setName("icon");
            i->setAnchorPoint(Vec2(0.5f, 0.5f));
            i->setPosition(100, 140);
            row->addChild(i);
        }
    }

    engine::Button* btn = MenuWidgets::makeButton(UI::play_song_normal, UI::play_song_highlight);
    MenuWidgets::sliceButton(btn, Rect(45, 45, 10, 0), Size(kRowButtonWidth, 87));
    btn->setName("btn");
    btn->setAnchorPoint(Vec2(1, 0));
    btn->setPosition(rowWidth - kRowButtonInset, 20);
    if (callback) btn->addClickEventListener(callback);
    if (engine::Label* label = MenuWidgets::makeLabel(buttonText, 50, engine::Color3B::WHITE)) {
        label->setName("titlebtn");
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
        label->setPosition(btn->getContentSize().width / 2, btn->getContentSize().height / 2);
        shrinkToWidth(label, kRowButtonWidth - 2 * kRowTextGap);
        btn->addChild(label);
    }
    row->addChild(btn);
    return row;
}
