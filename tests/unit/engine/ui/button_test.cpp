// Button: the press table of button.h replayed with injected touches, and its pictures.
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/core/director.h"
#include "engine/ui/image_view.h"
#include "ui_fixture.h"

namespace {

using engine::Button;
using engine::Size;
using engine::TextureResType;
using engine::Vec2;

// Adds nothing to the base fixture; it groups these tests under their own name. The base's log_
// collects entries made of a button's name and an event, such as "b click".
class ButtonTest : public uitest::UiTest {};

// The button covers (150, 150)-(250, 250).
constexpr Vec2 kInside(200.f, 200.f);
// Still inside on both axes but away from kInside, so a move between the two changes the position
// without leaving the button.
constexpr Vec2 kInside2(230.f, 170.f);
constexpr Vec2 kOutside(400.f, 400.f);

// One injected touch event and the highlight expected right after it.
struct Step {
    char kind;        // 'd' down, 'm' move, 'u' up, 'c' cancel
    Vec2 at;
    bool pressed;     // highlighted after the event
};

// fired is the complete log in order, so an extra, missing or misplaced event fails the case.
struct PressCase {
    const char* name;
    std::vector<Step> steps;
    std::vector<std::string> fired;
};

// A click needs both ends of the touch inside: the press claims it, and the place of release
// decides between ended with a click and cancelled. What lies between does not matter.
TEST_F(ButtonTest, FiresOnReleaseInsideOnly) {
    // Leaving the button clears the highlight but does not give up the touch: moves are still
    // reported, and coming back lights it again. A touch that began outside is never taken up, so
    // sliding in logs nothing.
    const std::vector<PressCase> cases = {
        {"release inside", {{'d', kInside, true}, {'u', kInside, false}}, {"b began", "b ended", "b click"}},
        {"move within, release inside",
         {{'d', kInside, true}, {'m', kInside2, true}, {'u', kInside2, false}},
         {"b began", "b moved", "b ended", "b click"}},
        {"move out, release outside",
         {{'d', kInside, true}, {'m', kOutside, false}, {'u', kOutside, false}},
         {"b began", "b moved", "b cancelled"}},
        {"move out and back, release inside",
         {{'d', kInside, true}, {'m', kOutside, false}, {'m', kInside2, true}, {'u', kInside2, false}},
         {"b began", "b moved", "b moved", "b ended", "b click"}},
        {"released outside without a move", {{'d', kInside, true}, {'u', kOutside, false}}, {"b began", "b cancelled"}},
        {"cancelled by the system", {{'d', kInside, true}, {'c', kInside, false}}, {"b began", "b cancelled"}},
        {"began outside, slid in", {{'d', kOutside, false}, {'m', kInside, false}, {'u', kInside, false}}, {}},
    };
    for (const PressCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The log outlives a pass of the loop, so without this a case would also see the events of
        // the one before.
        log_.clear();
        Button* b = addButton(scene_, "b", Vec2(200.f, 200.f));
        frame();
        for (const Step& s : c.steps) {
            switch (s.kind) {
                case 'd': down(s.at); break;
                case 'm': move(s.at); break;
                case 'u': up(s.at); break;
                case 'c': cancel(s.at); break;
            }
            EXPECT_EQ(b->isHighlighted(), s.pressed) << "after '" << s.kind << "'";
        }
        EXPECT_EQ(log_, c.fired);
        // The next case adds its own button at the same spot, and a leftover one would receive
        // touches and log under the same name.
        b->removeFromParent();
        frame();
    }
}

// Checks both moments of disabling: before the press, when the touch passes on to the button
// behind, and during it, when the press ends as cancelled.
TEST_F(ButtonTest, DisabledButtonNeitherClaimsNorClicks) {
    Button* b = addButton(scene_, "b", Vec2(200.f, 200.f));
    Button* behind = addButton(scene_, "behind", Vec2(200.f, 200.f));
    // Puts it behind although it was added later; at equal z the later one would be in front.
    behind->setLocalZOrder(-1);
    b->setEnabled(false);
    frame();
    down(kInside);
    EXPECT_FALSE(b->isHighlighted());
    up(kInside);
    // The touch went on to the button behind.
    EXPECT_EQ(log_, (std::vector<std::string>{"behind began", "behind ended", "behind click"}));

    // Disabled in the middle of a press: no click at the release.
    b->setEnabled(true);
    log_.clear();
    down(kInside);
    // The touch was claimed while b was enabled and stays with it, so the release is logged as "b
    // cancelled" and the button behind hears nothing.
    b->setEnabled(false);
    up(kInside);
    EXPECT_EQ(log_, (std::vector<std::string>{"b began", "b cancelled"}));
}

// The front button clicks either way; the setting decides only whether the one behind clicks as
// well.
TEST_F(ButtonTest, SwallowingDecidesWhetherTheButtonBehindSeesTheTouch) {
    for (bool swallow : {true, false}) {
        SCOPED_TRACE(swallow);
        log_.clear();
        Button* front = addButton(scene_, "front", Vec2(200.f, 200.f));
        Button* back = addButton(scene_, "back", Vec2(200.f, 200.f));
        back->setLocalZOrder(-1);
        front->setSwallowTouches(swallow);
        frame();
        down(kInside);
        up(kInside);
        EXPECT_EQ(count("front click"), 1);
        EXPECT_EQ(count("back click"), swallow ? 0 : 1);
        front->removeFromParent();
        back->removeFromParent();
        frame();
    }
}

// The listener takes the button out of the scene while its click is still being delivered, so the
// code that called the listener must cope with the button having lost its parent.
TEST_F(ButtonTest, ClickThatRemovesTheButtonIsSafe) {
    Button* b = addButton(scene_, "b", Vec2(200.f, 200.f));
    b->addClickEventListener([this](engine::Ref* sender) {
        log_.push_back("closed");
        static_cast<Button*>(sender)->removeFromParent();
    });
    frame();
    down(kInside);
    up(kInside);
    EXPECT_EQ(count("closed"), 1);
    EXPECT_EQ(scene_->getChildByName("b"), nullptr);
    // A second press at the same spot finds no button, so the count stays at 1.
    down(kInside);
    up(kInside);
    EXPECT_EQ(count("closed"), 1);
}

// getShownRenderer gives 0 for the normal picture, 1 for the pressed and 2 for the disabled one.
// The state changes are checked straight after the call, with no frame in between.
TEST_F(ButtonTest, PicturesFollowTheState) {
    addFrame("n", 40, 20, {200, 0, 0, 255});
    addFrame("p", 40, 20, {0, 200, 0, 255});
    addFrame("x", 40, 20, {90, 90, 90, 255});
    Button* b = Button::create("n", "p", "x", TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    b->setPosition(Vec2(200.f, 200.f));
    scene_->addChild(b);
    frame();
    EXPECT_EQ(b->getContentSize(), Size(40.f, 20.f));  // the normal picture's size
    EXPECT_EQ(b->getShownRenderer(), 0);

    down(Vec2(200.f, 200.f));
    EXPECT_EQ(b->getShownRenderer(), 1);
    // A button with its own pressed picture shows it at full size; shrinking is kept for buttons
    // without one.
    EXPECT_FLOAT_EQ(b->getRendererClicked()->getScale(), 1.f);
    // Well outside the 40 x 20 button, so the normal picture returns while the touch is still
    // down.
    move(Vec2(300.f, 300.f));
    EXPECT_EQ(b->getShownRenderer(), 0);
    up(Vec2(300.f, 300.f));

    b->setEnabled(false);
    EXPECT_EQ(b->getShownRenderer(), 2);
    b->setEnabled(true);
    EXPECT_EQ(b->getShownRenderer(), 0);

    // Without a pressed picture the normal one and the title shrink a little instead.
    b->loadTexturePressed("");
    // Gives the button a title label, whose scale is checked along with the picture's.
    b->setTitleText("OK");
    down(Vec2(200.f, 200.f));
    EXPECT_EQ(b->getShownRenderer(), 0);
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 0.95f);
    EXPECT_FLOAT_EQ(b->getTitleLabel()->getScale(), 0.95f);
    up(Vec2(200.f, 200.f));
    EXPECT_FLOAT_EQ(b->getRendererNormal()->getScale(), 1.f);

    // Unknown names: the factory refuses a missing normal picture.
    EXPECT_EQ(Button::create("no-such-frame", "", "", TextureResType::PLIST), nullptr);
}

// The insets mark the stretchable middle: starting at (10, 5) and 20 x 10 in size, it leaves
// borders of 10 left and right and 5 above and below in the 40 x 20 picture.
TEST_F(ButtonTest, NineSliceFitsThePicturesToTheContentSize) {
    addFrame("n", 40, 20, {200, 0, 0, 255});
    Button* b = Button::create("n", "", "", TextureResType::PLIST);
    ASSERT_NE(b, nullptr);
    b->setScale9Enabled(true);
    b->setCapInsets(engine::Rect(10.f, 5.f, 20.f, 10.f));
    b->setContentSize(Size(300.f, 87.f));
    EXPECT_EQ(b->getContentSize(), Size(300.f, 87.f));
    EXPECT_EQ(b->getRendererNormal()->getContentSize(), Size(300.f, 87.f));
    EXPECT_TRUE(b->getRendererNormal()->isScale9Enabled());
    EXPECT_EQ(b->getRendererNormal()->getCapInsets(), engine::Rect(10.f, 5.f, 20.f, 10.f));
    // A new picture keeps the size that was set.
    addFrame("n2", 60, 60, {0, 0, 200, 255});
    // The new picture is 60 x 60, but a size set by the caller takes precedence over the picture's
    // own.
    b->loadTextureNormal("n2", TextureResType::PLIST);
    EXPECT_EQ(b->getContentSize(), Size(300.f, 87.f));
}

// The title sits at half the content size, so 450 x 128 puts it at (225, 64). Font size and colour
// are set before the text and must still reach the label.
TEST_F(ButtonTest, TitleIsCentredBehindChildrenTheCallerAdds) {
    Button* b = Button::create();
    b->setContentSize(Size(450.f, 128.f));
    b->setTitleFontName("/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf");
    b->setTitleFontSize(60.f);
    b->setTitleColor(engine::Color3B{255, 200, 0});
    b->setTitleText("Play now");
    engine::Label* title = b->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(b->getTitleText(), "Play now");
    EXPECT_EQ(title->getPosition(), Vec2(225.f, 64.f));
    EXPECT_EQ(title->getColor(), (engine::Color3B{255, 200, 0}));
    EXPECT_FLOAT_EQ(title->getFontSize(), 60.f);
    engine::Node* icon = engine::Node::create();
    b->addChild(icon);
    // The icon is added without a z of its own, so the title needs a lower one to stay behind it.
    EXPECT_LT(title->getLocalZOrder(), icon->getLocalZOrder());
    // Resizing keeps it centred.
    b->setContentSize(Size(300.f, 87.f));
    // Half of 87 is 43.5: the position is not rounded to whole units.
    EXPECT_EQ(title->getPosition(), Vec2(150.f, 43.5f));
}

// An image view starts at its picture's size and, unlike a button, does not take touches by
// default. With nine-slice on, the inner renderer follows the size that was set.
TEST_F(ButtonTest, ImageViewTakesItsPictureSize) {
    addFrame("pic", 30, 50, {0, 0, 200, 255});
    engine::ImageView* v = engine::ImageView::create("pic", TextureResType::PLIST);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->getContentSize(), Size(30.f, 50.f));
    EXPECT_FALSE(v->isTouchEnabled());
    v->setScale9Enabled(true);
    v->setContentSize(Size(200.f, 80.f));
    EXPECT_EQ(v->getRenderer()->getContentSize(), Size(200.f, 80.f));
    // The factory gives null for an unknown frame name and, in the next line, for a picture file
    // that does not exist.
    EXPECT_EQ(engine::ImageView::create("missing", TextureResType::PLIST), nullptr);
    EXPECT_EQ(engine::ImageView::create("missing.png"), nullptr);
}

}  // namespace
