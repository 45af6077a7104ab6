// The director keeps the last draw list while nothing drawn has changed (Node::drawChanges). For
// every way a node can change what it draws, the list after the change must be the one a fresh
// visit makes (a setter that forgot to count leaves the old picture on screen); for a setter given
// the value it already has, and for a frame whose callbacks change nothing, the list is kept.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <ostream>
#include <vector>

#include "engine/core/actions.h"
#include "engine/core/director.h"
#include "engine/core/transition.h"
#include "engine/core/view.h"
#include "engine/render/label.h"
#include "engine/render/layer_color.h"
#include "engine/render/scale9_sprite.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/ui/scroll_view.h"
#include "ui_fixture.h"

namespace {

using namespace engine;

constexpr const char* kFont = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";

// A draw list as it stands, textures by serial: a label's new text may be rasterised where its
// old texture lived, and a list kept from before a change may name textures freed since.
struct Picture {
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    std::vector<uint64_t> batches;  // texture serial, first index, index count, clip of each
    std::vector<int> clips;
    explicit Picture(const DrawList& list) : vertices(list.vertices), indices(list.indices) {
        for (const DrawBatch& b : list.batches)
            batches.insert(batches.end(), {b.texture ? b.texture->serial() : 0, b.firstIndex, b.indexCount,
                                           static_cast<uint64_t>(b.clipIndex + 1)});
        for (const ClipRect& c : list.clips) clips.insert(clips.end(), {c.x, c.y, c.w, c.h});
    }
    bool operator==(const Picture& o) const {
        return indices == o.indices && batches == o.batches && clips == o.clips && vertices.size() == o.vertices.size() &&
               (vertices.empty() || std::memcmp(vertices.data(), o.vertices.data(), vertices.size() * sizeof(Vertex)) == 0);
    }
    friend void PrintTo(const Picture& p, std::ostream* os) {
        *os << p.vertices.size() << " vertices in " << p.batches.size() / 4 << " batches";
    }
};

// A quarter-size window onto the 1080-wide design, and one of each drawing node.
class KeptDrawListTest : public uitest::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        startRenderer(270, 480);
        View* view = View::create("kept");
        view->setFrameSize(270.f, 480.f);
        view->setDesignResolutionSize(1080.f, 1920.f, ResolutionPolicy::FixedWidth);
        Director::getInstance()->setView(view);
        addFrame("red", 40, 40, {220, 40, 40, 255});
        addFrame("blue", 40, 40, {40, 40, 220, 255});

        group = Node::create();
        group->setPosition(100.f, 100.f);
        scene_->addChild(group);
        sprite = Sprite::createWithSpriteFrameName("red");
        sprite->setPosition(200.f, 200.f);
        group->addChild(sprite);
        panel = Scale9Sprite::createWithSpriteFrameName("blue", Rect(10.f, 10.f, 20.f, 20.f));
        panel->setContentSize(Size(300.f, 120.f));
        panel->setPosition(500.f, 400.f);
        group->addChild(panel);
        label = Label::createWithTTF("Still", kFont, 48.f);
        ASSERT_NE(label, nullptr);
        label->setPosition(300.f, 900.f);
        scene_->addChild(label);
        layer = LayerColor::create(Color4B(0, 0, 0, 128), 1080.f, 200.f);
        scene_->addChild(layer, -1);
        clip = ClippingRectangleNode::create(Rect(0.f, 0.f, 100.f, 100.f));
        clip->setPosition(700.f, 1200.f);
        clipped = Sprite::createWithSpriteFrameName("red");
        clipped->setAnchorPoint(Vec2(0.f, 0.f));
        clipped->setScale(4.f);
        clip->addChild(clipped);
        scene_->addChild(clip);
        list = ScrollView::create();
        list->setContentSize(Size(400.f, 300.f));
        list->setInnerContainerSize(Size(400.f, 3000.f));
        list->setPosition(Vec2(100.f, 1400.f));
        row = Sprite::createWithSpriteFrameName("blue");
        row->setScale(8.f);
        row->setPosition(200.f, 2900.f);
        list->addChild(row);
        far = Sprite::createWithSpriteFrameName("red");
        far->setPosition(200.f, 100.f);  // out of the list's sight while its top shows
        farInside = Sprite::createWithSpriteFrameName("blue");
        far->addChild(farInside);
        list->addChild(far);
        scene_->addChild(list);
        hidden = Node::create();
        hidden->setVisible(false);
        hiddenInside = Sprite::createWithSpriteFrameName("blue");
        hiddenInside->setPosition(540.f, 300.f);
        hidden->addChild(hiddenInside);
        scene_->addChild(hidden);
        frame(2);
    }

    // What a visit of the running scene draws now.
    static Picture fresh() {
        Director* d = Director::getInstance();
        DrawList out;
        out.setBounds(270.f, 480.f);
        d->getRunningScene()->visit(out, d->getView()->designToWindowTransform(), Node::kTransformDirty);
        return Picture(out);
    }
    static uint64_t built() { return Director::getInstance()->drawListsBuilt(); }
    static Picture kept() { return Picture(Director::getInstance()->drawList()); }

public:
    // For the tables' rows.
    using UiTest::frame;
    using UiTest::scene_;
    Node* group = nullptr;
    Sprite* sprite = nullptr;
    Scale9Sprite* panel = nullptr;
    Label* label = nullptr;
    LayerColor* layer = nullptr;
    ClippingRectangleNode* clip = nullptr;
    Sprite* clipped = nullptr;
    ScrollView* list = nullptr;
    Sprite* row = nullptr;
    Sprite* far = nullptr;
    Sprite* farInside = nullptr;
    Node* hidden = nullptr;
    Sprite* hiddenInside = nullptr;
};

struct Change {
    const char* what;
    std::function<void(KeptDrawListTest&)> apply;
};

TEST_F(KeptDrawListTest, EveryChangeToWhatIsDrawnIsDrawn) {
    const Change changes[] = {
        {"position of a parent", [](auto& t) { t.group->setPosition(120.f, 100.f); }},
        {"anchor", [](auto& t) { t.sprite->setAnchorPoint(Vec2(0.f, 1.f)); }},
        {"scale", [](auto& t) { t.sprite->setScale(1.5f); }},
        {"scale y", [](auto& t) { t.sprite->setScaleY(3.f); }},
        {"rotation", [](auto& t) { t.sprite->setRotation(30.f); }},
        {"opacity", [](auto& t) { t.sprite->setOpacity(100); }},
        {"colour", [](auto& t) { t.sprite->setColor(Color3B(10, 200, 10)); }},
        {"opacity cascading to children", [](auto& t) {
             t.group->setCascadeOpacityEnabled(true);
             t.group->setOpacity(60);
         }},
        {"colour cascading to children", [](auto& t) {
             t.group->setCascadeColorEnabled(true);
             t.group->setColor(Color3B(250, 120, 0));
         }},
        {"hidden", [](auto& t) { t.panel->setVisible(false); }},
        {"shown again", [](auto& t) { t.panel->setVisible(true); }},
        {"z-order", [](auto& t) { t.sprite->setLocalZOrder(5); }},
        {"child added", [](auto& t) {
             Sprite* more = Sprite::createWithSpriteFrameName("blue");
             more->setPosition(50.f, 50.f);
             t.group->addChild(more);
         }},
        {"child removed", [](auto& t) { t.group->removeChild(t.sprite); }},
        {"children all removed", [](auto& t) { t.clip->removeAllChildren(); }},
        {"sprite frame", [](auto& t) { t.panel->setSpriteFrame("red"); }},
        {"sprite flipped", [](auto& t) {
             Sprite* s = Sprite::createWithSpriteFrameName("red");
             t.scene_->addChild(s);
             t.frame();
             s->setFlippedX(true);
         }},
        {"sprite texture rect", [](auto& t) { t.row->setTextureRect(Rect(0.f, 0.f, 20.f, 40.f)); }},
        {"content size of a nine-slice", [](auto& t) { t.panel->setContentSize(Size(200.f, 200.f)); }},
        {"cap insets", [](auto& t) { t.panel->setCapInsets(Rect(5.f, 5.f, 30.f, 30.f)); }},
        {"nine-slice turned off", [](auto& t) { t.panel->setScale9Enabled(false); }},
        {"label text", [](auto& t) { t.label->setString("Moving"); }},
        {"label text colour", [](auto& t) { t.label->setTextColor(Color4B(255, 0, 0, 255)); }},
        {"label shadow", [](auto& t) { t.label->enableShadow(); }},
        {"label shadow moved", [](auto& t) { t.label->enableShadow(Color4B(0, 0, 0, 255), Size(6.f, -6.f)); }},
        {"label shadow off", [](auto& t) { t.label->disableShadow(); }},
        {"label font size", [](auto& t) { t.label->setFontSize(64.f); }},
        {"label box", [](auto& t) { t.label->setDimensions(400.f, 200.f); }},
        {"label alignment", [](auto& t) { t.label->setAlignment(TextHAlignment::RIGHT); }},
        {"layer size", [](auto& t) { t.layer->setContentSize(Size(1080.f, 600.f)); }},
        {"clipping region", [](auto& t) {
             Sprite* s = Sprite::createWithSpriteFrameName("blue");
             s->setScale(4.f);
             t.clip->addChild(s);
             t.frame();
             t.clip->setClippingRegion(Rect(0.f, 0.f, 60.f, 160.f));
         }},
        {"clipping off", [](auto& t) { t.clip->setClippingEnabled(false); }},
        {"list scrolled", [](auto& t) { t.list->setInnerContainerPosition(Vec2(0.f, -2600.f)); }},
        {"list clipping off", [](auto& t) { t.list->setClippingEnabled(false); }},
        {"a row out of sight moved into it", [](auto& t) { t.far->setPosition(200.f, 2900.f); }},
        {"changed while hidden, then shown", [](auto& t) {
             t.hiddenInside->setScale(3.f);
             t.frame();
             t.hidden->setVisible(true);
         }},
        {"changed while its parent was hidden, then shown", [](auto& t) {
             t.hidden->setVisible(false);
             t.frame();
             t.hiddenInside->setRotation(45.f);
             t.frame();
             t.hidden->setVisible(true);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const Picture before = kept();
        ASSERT_EQ(before, fresh()) << "the kept list is stale before the change";
        change.apply(*this);
        frame();
        const Picture after = kept();
        EXPECT_EQ(after, fresh()) << "the change is not drawn";
        EXPECT_FALSE(after == before) << "the change draws nothing new: the row shows nothing";
    }
}

TEST_F(KeptDrawListTest, NothingChangedKeepsTheList) {
    // Each sets what is already there, or runs callbacks that change nothing drawn.
    const Change unchanged[] = {
        {"nothing at all", [](auto&) {}},
        {"same position", [](auto& t) { t.sprite->setPosition(t.sprite->getPosition()); }},
        {"same scale", [](auto& t) { t.sprite->setScale(t.sprite->getScale()); }},
        {"same opacity", [](auto& t) { t.sprite->setOpacity(t.sprite->getOpacity()); }},
        {"same colour", [](auto& t) { t.sprite->setColor(t.sprite->getColor()); }},
        {"same visibility", [](auto& t) { t.panel->setVisible(true); }},
        {"same size", [](auto& t) { t.panel->setContentSize(t.panel->getContentSize()); }},
        {"same label text", [](auto& t) { t.label->setString("Still"); }},
        {"same text colour", [](auto& t) { t.label->setTextColor(t.label->getTextColor()); }},
        {"no shadow taken off", [](auto& t) { t.label->disableShadow(); }},
        {"same clipping", [](auto& t) { t.clip->setClippingEnabled(true); }},
        {"name and tag", [](auto& t) {
             t.sprite->setName("renamed");
             t.sprite->setTag(7);
         }},
        {"an update that changes nothing", [](auto& t) { t.group->schedule([](float) {}, "idle"); }},
        {"a delay running", [](auto& t) { t.group->runAction(DelayTime::create(10.f)); }},
        {"a picture turning inside a hidden node", [](auto& t) {
             t.hiddenInside->runAction(RepeatForever::create(RotateBy::create(1.f, 90.f)));
         }},
        {"a picture changing inside a row out of sight", [](auto& t) { t.farInside->setOpacity(10); }},
    };
    for (const Change& change : unchanged) {
        SCOPED_TRACE(change.what);
        change.apply(*this);
        const uint64_t before = built();
        frame(3);
        EXPECT_EQ(built(), before) << "the list was built again though nothing changed";
        EXPECT_EQ(kept(), fresh());
    }
}

TEST_F(KeptDrawListTest, ANewSceneAndAFadeAreDrawnAndTheFadeGoesAtItsEnd) {
    Scene* next = Scene::create();
    Sprite* s = Sprite::createWithSpriteFrameName("blue");
    s->setPosition(540.f, 960.f);
    next->addChild(s);
    const uint64_t before = built();
    Director::getInstance()->replaceScene(TransitionFade::create(0.5f, next));
    // The overlay changes every frame of the fade: each one is built, the last without it.
    uint64_t frames = 0;
    do {
        frame();
        ++frames;
        EXPECT_EQ(built(), before + frames) << "frame " << frames;
    } while (Director::getInstance()->isInTransition() && frames < 100);
    ASSERT_FALSE(Director::getInstance()->isInTransition());
    EXPECT_EQ(Director::getInstance()->getRunningScene(), next);
    EXPECT_EQ(kept(), fresh()) << "the fade's overlay stays on the new scene";
    const uint64_t settled = built();
    frame(3);
    EXPECT_EQ(built(), settled);
}

}  // namespace
