// The draw list of a small tree: window positions (view scale, y flip, anchor, scale, rotation),
// quad order by z-order, displayed opacity and colour, and the cached transforms staying fresh.
#include <gtest/gtest.h>

#include "core_fixture.h"

using namespace engine;
using namespace coretest;

namespace {

// Emits one untextured quad over its content rectangle.
class Box : public Node {
public:
    static Box* make(Node* parent, const std::string& name, Vec2 pos, Size size, int z = 0) {
        auto* b = createRef<Box>();
        b->setName(name);
        b->setPosition(pos);
        b->setContentSize(size);
        parent->addChild(b, z);
        return b;
    }
    void draw(DrawList& list, const AffineTransform& toWindow, const Color4B& displayed) override {
        ++draws;
        addNodeQuad(list, nullptr, toWindow, Rect(Vec2(), getContentSize()), displayed);
    }
    int draws = 0;
};

void expectNear(Vec2 actual, Vec2 expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
}

class DrawListTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        // Half-size window: 0.5 window pixels per design point.
        director()->getView()->setFrameSize(540.f, 960.f);
        director()->runWithScene(Scene::create());
        frames(1);
        scene = director()->getRunningScene();
    }
    const DrawList& draw() {
        frames(1);
        return director()->drawList();
    }
    // Top-left and bottom-right corners of quad i.
    static std::pair<Vec2, Vec2> corners(const DrawList& list, std::size_t i) {
        return {list.vertices.at(i * 4).position, list.vertices.at(i * 4 + 2).position};
    }
    Scene* scene = nullptr;
};

TEST_F(DrawListTest, FixedWidthViewMapsDesignPointsToPixels) {
    View* view = director()->getView();
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);
    EXPECT_EQ(director()->getVisibleSize(), Size(1080.f, 1920.f));
    view->setFrameSize(1080.f, 2400.f);  // a taller phone shows more height, same width
    EXPECT_EQ(director()->getVisibleSize(), Size(1080.f, 2400.f));
    EXPECT_EQ(view->designToWindow(Vec2(0.f, 0.f)), Vec2(0.f, 2400.f));
    EXPECT_EQ(view->windowToDesign(Vec2(540.f, 0.f)), Vec2(540.f, 2400.f));
}

TEST_F(DrawListTest, TreeGivesQuadsInZOrderAtTheirWindowPositions) {
    Box* parent = Box::make(scene, "parent", Vec2(540.f, 960.f), Size(200.f, 100.f));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setScale(2.f);
    Box::make(parent, "front", Vec2(190.f, 90.f), Size(10.f, 10.f), 1);
    Box::make(parent, "behind", Vec2(0.f, 0.f), Size(10.f, 10.f), -1);
    Box* turned = Box::make(scene, "turned", Vec2(100.f, 100.f), Size(100.f, 50.f));
    turned->setRotation(90.f);  // clockwise: its x axis now points down the screen

    const DrawList& list = draw();
    ASSERT_EQ(list.vertices.size(), 16u);
    ASSERT_EQ(list.batches.size(), 1u) << "untextured quads share one batch";
    EXPECT_EQ(list.indices.size(), 24u);
    // Parent: 400 x 200 design points centred on (540, 960); window = design / 2, y flipped.
    auto [behindTL, behindBR] = corners(list, 0);
    expectNear(behindTL, Vec2(170.f, 520.f), "behind, top-left");
    expectNear(behindBR, Vec2(180.f, 530.f), "behind, bottom-right");
    auto [parentTL, parentBR] = corners(list, 1);
    expectNear(parentTL, Vec2(170.f, 430.f), "parent, top-left");
    expectNear(parentBR, Vec2(370.f, 530.f), "parent, bottom-right");
    auto [frontTL, frontBR] = corners(list, 2);
    expectNear(frontTL, Vec2(360.f, 430.f), "front, top-left");
    expectNear(frontBR, Vec2(370.f, 440.f), "front, bottom-right");
    // Turned: local (0, 50) -> design (150, 100); local (100, 0) -> design (100, 0).
    auto [turnedTL, turnedBR] = corners(list, 3);
    expectNear(turnedTL, Vec2(75.f, 910.f), "turned, top-left");
    expectNear(turnedBR, Vec2(50.f, 960.f), "turned, bottom-right");
}

TEST_F(DrawListTest, OpacityAndColourCascadeOnlyWhenEnabled) {
    Box* cascading = Box::make(scene, "cascading", Vec2(), Size(10.f, 10.f));
    cascading->setOpacity(128);
    cascading->setColor(Color3B{255, 0, 0});
    cascading->setCascadeOpacityEnabled(true);
    cascading->setCascadeColorEnabled(true);
    Box* child = Box::make(cascading, "child", Vec2(), Size(10.f, 10.f));
    child->setOpacity(128);
    Box* plain = Box::make(scene, "plain", Vec2(), Size(10.f, 10.f));
    plain->setOpacity(128);
    Box* plainChild = Box::make(plain, "plainChild", Vec2(), Size(10.f, 10.f));

    const DrawList& list = draw();
    ASSERT_EQ(list.vertices.size(), 16u);
    EXPECT_EQ(list.vertices[0].color, Color4B(255, 0, 0, 128));
    EXPECT_EQ(list.vertices[4].color, Color4B(255, 0, 0, 64)) << "own x parent's";
    EXPECT_EQ(list.vertices[8].color, Color4B(255, 255, 255, 128));
    EXPECT_EQ(list.vertices[12].color, Color4B(255, 255, 255, 255));

    cascading->setOpacity(255);  // a fade on the parent reaches the child at once
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    child->removeFromParent();
    EXPECT_EQ(plainChild->getDisplayedOpacity(), 255);
}

TEST_F(DrawListTest, HiddenSubtreeIsSkippedAndComesBackWhereItsParentMovedTo) {
    Box* parent = Box::make(scene, "parent", Vec2(), Size(10.f, 10.f));
    Box* child = Box::make(parent, "child", Vec2(10.f, 0.f), Size(10.f, 10.f));
    EXPECT_EQ(draw().vertices.size(), 8u);

    child->setVisible(false);
    EXPECT_EQ(draw().vertices.size(), 4u);
    parent->setPosition(Vec2(100.f, 0.f));  // moves while the child is not visited
    draw();
    child->setVisible(true);
    const DrawList& list = draw();
    ASSERT_EQ(list.vertices.size(), 8u);
    expectNear(corners(list, 1).first, Vec2(55.f, 955.f), "child follows its parent");

    parent->setVisible(false);
    EXPECT_TRUE(draw().vertices.empty());
}

TEST_F(DrawListTest, ChangesAfterTheFirstFrameReachTheWindowTransform) {
    Box* parent = Box::make(scene, "parent", Vec2(), Size(10.f, 10.f));
    Box* child = Box::make(parent, "child", Vec2(), Size(10.f, 10.f));
    draw();
    parent->setScale(3.f);
    child->setPosition(Vec2(10.f, 10.f));
    (void)parent->getBoundingBox();  // reading the local transform must not hide the change
    const DrawList& list = draw();
    // child at design (30, 30)-(60, 60)
    expectNear(corners(list, 1).first, Vec2(15.f, 930.f), "child, top-left");
    expectNear(corners(list, 1).second, Vec2(30.f, 945.f), "child, bottom-right");
}

// Frames nobody draws (headless, no screenshot) build no list as they step; asked for, the list
// is built then, from the stage as it stands, as a frame would have built it.
TEST_F(DrawListTest, FramesThatBuildNoListGiveTheStageAsItStandsWhenAsked) {
    Box* parent = Box::make(scene, "parent", Vec2(), Size(10.f, 10.f));
    Box* child = Box::make(parent, "child", Vec2(), Size(10.f, 10.f));
    draw();
    director()->setBuildsDrawLists(false);
    const int drawsBefore = child->draws;
    frames(5);
    parent->setScale(3.f);
    child->setPosition(Vec2(10.f, 10.f));
    Box::make(scene, "late", Vec2(100.f, 100.f), Size(10.f, 10.f));
    frames(5);
    EXPECT_EQ(child->draws, drawsBefore) << "a frame built a list nobody draws";
    const DrawList& list = director()->drawList();
    director()->setBuildsDrawLists(true);
    ASSERT_EQ(list.vertices.size(), 12u);
    expectNear(corners(list, 1).first, Vec2(15.f, 930.f), "child, top-left");
    expectNear(corners(list, 1).second, Vec2(30.f, 945.f), "child, bottom-right");
    expectNear(corners(list, 2).first, Vec2(50.f, 905.f), "the box added since, top-left");
    EXPECT_EQ(child->draws, drawsBefore + 1);
    (void)director()->drawList();
    EXPECT_EQ(child->draws, drawsBefore + 1) << "asked again with nothing stepped: the same list";
}

}  // namespace

TEST_F(DrawListTest, QuadsWhollyOutsideTheWindowAreLeftOut) {
    // The window is 540 x 960 pixels: 1080 x 1920 design points at half scale.
    struct Case {
        const char* name;
        Vec2 pos;
        bool drawn;
    };
    const Case cases[] = {
        {"inside", {500.f, 900.f}, true},
        {"across the left edge", {-50.f, 900.f}, true},
        {"across the top edge", {500.f, 1880.f}, true},
        {"left of the window", {-200.f, 900.f}, false},
        {"right of the window", {1090.f, 900.f}, false},
        {"below the window", {500.f, -200.f}, false},
        {"above the window", {500.f, 1930.f}, false},
    };
    for (const Case& c : cases) {
        Box* box = Box::make(scene, c.name, c.pos, Size(100.f, 100.f));
        EXPECT_EQ(draw().vertices.size(), c.drawn ? 4u : 0u) << c.name;
        box->removeFromParent();
    }
}
