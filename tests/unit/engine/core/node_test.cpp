// Node tree: child order, lookups, lifecycle of added and removed children, reference counting,
// coordinate conversions.
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/core/actions.h"

using namespace engine;
using namespace coretest;

namespace {

class NodeTest : public CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        lifecycleLog().clear();
    }
    static std::vector<std::string> names(const Node* parent) {
        std::vector<std::string> out;
        for (const Node* c : parent->getChildren()) out.push_back(c->getName());
        return out;
    }
    static Node* named(const std::string& name) {
        Node* n = Node::create();
        n->setName(name);
        return n;
    }
};

using Names = std::vector<std::string>;

TEST_F(NodeTest, ChildrenKeepZOrderAndArrivalOrder) {
    Node* parent = Node::create();
    parent->addChild(named("a"), 10);
    parent->addChild(named("b"), 0);
    parent->addChild(named("c"), 10);
    parent->addChild(named("d"), -5);
    parent->addChild(named("e"), 0);
    EXPECT_EQ(names(parent), (Names{"d", "b", "e", "a", "c"}));

    parent->getChildByName("a")->setLocalZOrder(10);  // same z again: now behind nobody
    EXPECT_EQ(names(parent), (Names{"d", "b", "e", "c", "a"}));
    parent->getChildByName("d")->setLocalZOrder(500);
    EXPECT_EQ(names(parent), (Names{"b", "e", "c", "a", "d"}));
}

TEST_F(NodeTest, LookupsByNameAndTagAndRemoval) {
    Node* parent = Node::create();
    parent->addChild(named("x"), 0, 7);
    parent->addChild(Node::create(), 0, "banner");
    EXPECT_EQ(parent->getChildByTag(7)->getName(), "x");
    ASSERT_NE(parent->getChildByName("banner"), nullptr);
    EXPECT_EQ(parent->getChildByName("missing"), nullptr);
    EXPECT_EQ(parent->getChildByTag(8), nullptr);

    parent->removeChildByName("banner");
    parent->removeChildByTag(7);
    EXPECT_TRUE(parent->getChildren().empty());
    parent->removeChildByName("banner");  // nothing left: no effect
}

TEST_F(NodeTest, BadAddsAreIgnored) {
    Node* a = Node::create();
    Node* b = Node::create();
    Node* c = Node::create();
    a->addChild(b);
    b->addChild(c);
    c->addChild(a);  // would be a cycle
    a->addChild(a);
    a->addChild(nullptr);
    Node* other = Node::create();
    other->addChild(b);  // b already has a parent
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_TRUE(other->getChildren().empty());
}

TEST_F(NodeTest, ChildAddedToTheStageEntersAndRemovedChildExitsAndIsCleaned) {
    director()->runWithScene(Scene::create());
    frames(1);
    Scene* scene = director()->getRunningScene();
    LoggedNode* panel = makeNode("panel");
    LoggedNode* label = makeNode("label");
    panel->addChild(label);
    scene->addChild(panel);
    EXPECT_EQ(lifecycleLog(), (Names{"label.enter@1", "panel.enter@1", "label.enterDone@1", "panel.enterDone@1"}));
    EXPECT_TRUE(label->isRunning());
    lifecycleLog().clear();

    panel->removeFromParent();
    EXPECT_EQ(lifecycleLog(), (Names{"label.exitStart@1", "panel.exitStart@1", "label.exit@1", "panel.exit@1",
                                     "label.cleanup@1", "panel.cleanup@1"}));
}

TEST_F(NodeTest, AutoreleasedNodeLivesUntilTheFrameEndsUnlessSomethingHoldsIt) {
    Node* kept = Node::create();
    kept->retain();
    Node* child = Node::create();
    kept->addChild(child);
    EXPECT_TRUE(AutoreleasePool::getInstance()->contains(kept));
    frames(1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    EXPECT_EQ(child->getReferenceCount(), 1u) << "held by its parent";
    kept->release();
}

TEST_F(NodeTest, RemoveWithoutCleanupKeepsActionsForReuse) {
    director()->runWithScene(Scene::create());
    frames(1);
    Scene* scene = director()->getRunningScene();
    Node* n = Node::create();
    n->retain();
    scene->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(60.f, 0.f)));
    frames(30);
    n->removeFromParentAndCleanup(false);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    scene->addChild(n);
    frames(30);
    EXPECT_FLOAT_EQ(n->getPositionX(), 60.f);
    n->release();
}

struct ConvertCase {
    const char* name;
    Vec2 position, anchor;
    float scale, rotation;
    Vec2 world, local;  // the same point in both spaces
};

void PrintTo(const ConvertCase& c, std::ostream* os) { *os << c.name; }

class ConvertTest : public NodeTest, public ::testing::WithParamInterface<ConvertCase> {};

TEST_P(ConvertTest, WorldAndNodeSpaceRoundTrip) {
    const ConvertCase& c = GetParam();
    Node* root = Node::create();
    root->setPosition(Vec2(100.f, 0.f));
    Node* n = Node::create();
    n->setContentSize(Size(40.f, 20.f));
    n->setPosition(c.position);
    n->setAnchorPoint(c.anchor);
    n->setScale(c.scale);
    n->setRotation(c.rotation);
    root->addChild(n);
    Vec2 local = n->convertToNodeSpace(c.world);
    EXPECT_NEAR(local.x, c.local.x, 1e-3f);
    EXPECT_NEAR(local.y, c.local.y, 1e-3f);
    Vec2 back = n->convertToWorldSpace(c.local);
    EXPECT_NEAR(back.x, c.world.x, 1e-3f);
    EXPECT_NEAR(back.y, c.world.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ConvertTest,
    ::testing::Values(ConvertCase{"Translated", {10.f, 10.f}, {0.f, 0.f}, 1.f, 0.f, {115.f, 15.f}, {5.f, 5.f}},
                      ConvertCase{"CentreAnchored", {0.f, 0.f}, {0.5f, 0.5f}, 1.f, 0.f, {100.f, 0.f}, {20.f, 10.f}},
                      ConvertCase{"Scaled", {0.f, 0.f}, {0.f, 0.f}, 2.f, 0.f, {120.f, 10.f}, {10.f, 5.f}},
                      ConvertCase{"TurnedClockwise", {0.f, 0.f}, {0.f, 0.f}, 1.f, 90.f, {100.f, -10.f}, {10.f, 0.f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTest, FrontmostVisibleNodeByName) {
    Node* root = Node::create();
    Node* back = named("btn");
    Node* front = named("btn");
    Node* hiddenPanel = Node::create();
    root->addChild(back, -1);
    root->addChild(front, 3);
    root->addChild(hiddenPanel, 9);
    hiddenPanel->addChild(named("btn"));
    hiddenPanel->setVisible(false);
    EXPECT_EQ(findFrontmostVisibleNode(root, "btn"), front);
    front->setVisible(false);
    EXPECT_EQ(findFrontmostVisibleNode(root, "btn"), back);
    EXPECT_EQ(findFrontmostVisibleNode(root, "none"), nullptr);
}

TEST_F(NodeTest, BoundingBoxOfAScaledCentredNode) {
    Node* n = Node::create();
    n->setContentSize(Size(268.f, 100.f));
    n->setAnchorPoint(Vec2(0.5f, 0.f));
    n->setPosition(Vec2(135.f, 576.f));
    EXPECT_EQ(n->getBoundingBox(), Rect(1.f, 576.f, 268.f, 100.f));
    n->setScale(0.5f);
    EXPECT_EQ(n->getBoundingBox(), Rect(68.f, 576.f, 134.f, 50.f));
    EXPECT_TRUE(n->getBoundingBox().containsPoint(Vec2(135.f, 600.f)));
}

}  // namespace
