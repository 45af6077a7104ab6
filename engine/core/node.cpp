#include "engine/core/node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/action.h"
#include "engine/core/action_manager.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"

namespace engine {

namespace {

uint8_t mul255(uint8_t a, uint8_t b) { return static_cast<uint8_t>((a * b + 127) / 255); }

uint64_t g_drawChanges = 0;

}  // namespace

uint64_t Node::drawChanges() { return g_drawChanges; }

void Node::noteDrawChange() { ++g_drawChanges; }

void Node::drawChanged() {
    for (Node* n = this; n && !n->drawDirty_; n = n->parent_) n->drawDirty_ = true;
}

Node* Node::create() { return createRef<Node>(); }

Node::Node() = default;

Node::~Node() {
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->release();
    }
    children_.clear();
    if (Director* director = Director::instanceIfAny()) {
        director->getScheduler()->unscheduleAllForTarget(this);
        director->getActionManager()->removeAllActionsFromTarget(this);
        director->getEventDispatcher()->removeEventListenersForTarget(this);
    }
}

// Children may add or remove siblings from their callbacks: walk a retained copy and skip any
// child that has left meanwhile.
template <class F>
void Node::forEachChildSafely(F&& f) {
    if (children_.empty()) return;
    std::vector<Node*> kids = children_;
    for (Node* k : kids) k->retain();
    for (Node* k : kids) {
        if (k->parent_ == this) f(k);
    }
    for (Node* k : kids) k->release();
}

// --- tree ---------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->localZOrder_ : 0); }

void Node::addChild(Node* child, int localZOrder) {
    if (!child || child == this || child->parent_) return;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (p == child) return;  // would make a cycle
    }
    child->retain();
    insertChild(child, localZOrder);
    child->parent_ = this;
    child->windowDirty_ = true;
    child->updateDisplayedOpacity(cascadeOpacity_ ? displayedOpacity_ : 255);
    child->updateDisplayedColor(cascadeColor_ ? displayedColor_ : Color3B::WHITE);
    if (running_ && !child->running_) {
        child->onEnter();
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child && !child->parent_) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->parent_) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int z) {
    drawChanged();
    child->localZOrder_ = z;
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int zz, const Node* n) { return zz < n->localZOrder_; });
    children_.insert(pos, child);
}

void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    child->retain();
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    if (child->parent_ == this) {
        drawChanged();
        auto it = std::find(children_.begin(), children_.end(), child);
        if (it != children_.end()) children_.erase(it);
        child->parent_ = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
    child->release();
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) { removeChild(getChildByTag(tag), cleanup); }

void Node::removeChildByName(const std::string& name, bool cleanup) { removeChild(getChildByName(name), cleanup); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    std::vector<Node*> kids;
    kids.swap(children_);
    if (!kids.empty()) drawChanged();
    for (Node* child : kids) {
        if (child->running_) {
            child->onExitTransitionDidStart();
            child->onExit();
        }
        if (cleanup) child->cleanup();
        child->parent_ = nullptr;
        child->updateDisplayedOpacity(255);
        child->updateDisplayedColor(Color3B::WHITE);
        child->release();
    }
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_) {
        if (child->name_ == name) return child;
    }
    return nullptr;
}

Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_) {
        if (child->tag_ == tag) return child;
    }
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::setLocalZOrder(int z) {
    if (!parent_) {
        localZOrder_ = z;
        return;
    }
    auto& siblings = parent_->children_;
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    parent_->insertChild(this, z);
}

// --- geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    markTransformDirty();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor_ == anchor) return;
    anchor_ = anchor;
    markTransformDirty();
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    markTransformDirty();
}

void Node::setScale(float scale) { setScale(scale, scale); }

void Node::setScale(float scaleX, float scaleY) {
    if (scaleX_ == scaleX && scaleY_ == scaleY) return;
    scaleX_ = scaleX;
    scaleY_ = scaleY;
    markTransformDirty();
}

void Node::setScaleX(float scaleX) { setScale(scaleX, scaleY_); }

void Node::setScaleY(float scaleY) { setScale(scaleX_, scaleY); }

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    markTransformDirty();
}

void Node::setVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    // From the parent up, whatever this node knew: a hidden node keeps the changes made inside
    // it while it was not drawn, and now they show (or it goes).
    drawDirty_ = true;
    if (parent_) parent_->drawChanged();
    // Skipped subtrees miss their parents' changes: recompute on the next visit.
    if (visible) windowDirty_ = true;
}

bool Node::isVisibleOnStage() const {
    if (!running_) return false;
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (localDirty_) {
        float cosR = 1.f, sinR = 0.f;
        if (rotation_ != 0.f) {
            float rad = rotation_ * std::numbers::pi_v<float> / 180.f;
            cosR = std::cos(rad);
            sinR = std::sin(rad);
        }
        // Clockwise rotation with y up: (1, 0) turns towards (cos, -sin).
        float a = cosR * scaleX_, b = -sinR * scaleX_, c = sinR * scaleY_, d = cosR * scaleY_;
        float ax = anchor_.x * contentSize_.width, ay = anchor_.y * contentSize_.height;
        local_ = {a, b, c, d, position_.x - (a * ax + c * ay), position_.y - (b * ax + d * ay)};
        localDirty_ = false;
    }
    return local_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform().concat(t);
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Rect Node::getBoundingBox() const {
    const AffineTransform& t = getNodeToParentTransform();
    const Vec2 corners[4] = {t.apply({0.f, 0.f}), t.apply({contentSize_.width, 0.f}),
                             t.apply({contentSize_.width, contentSize_.height}),
                             t.apply({0.f, contentSize_.height})};
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (const Vec2& p : corners) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// --- colour -------------------------------------------------------------------------------------

uint8_t Node::parentDisplayedOpacity() const {
    return parent_ && parent_->cascadeOpacity_ ? parent_->displayedOpacity_ : 255;
}

Color3B Node::parentDisplayedColor() const {
    return parent_ && parent_->cascadeColor_ ? parent_->displayedColor_ : Color3B::WHITE;
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity != opacity_) drawChanged();
    opacity_ = opacity;
    updateDisplayedOpacity(parentDisplayedOpacity());
}

void Node::setColor(const Color3B& color) {
    if (color != color_) drawChanged();
    color_ = color;
    updateDisplayedColor(parentDisplayedColor());
}

void Node::updateDisplayedOpacity(uint8_t parentOpacity) {
    displayedOpacity_ = mul255(opacity_, parentOpacity);
    if (cascadeOpacity_) {
        for (Node* child : children_) child->updateDisplayedOpacity(displayedOpacity_);
    }
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    displayedColor_ = {mul255(color_.r, parentColor.r), mul255(color_.g, parentColor.g),
                       mul255(color_.b, parentColor.b)};
    if (cascadeColor_) {
        for (Node* child : children_) child->updateDisplayedColor(displayedColor_);
    }
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (cascadeOpacity_ == enabled) return;
    cascadeOpacity_ = enabled;
    drawChanged();
    for (Node* child : children_) child->updateDisplayedOpacity(enabled ? displayedOpacity_ : 255);
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (cascadeColor_ == enabled) return;
    cascadeColor_ = enabled;
    drawChanged();
    for (Node* child : children_) child->updateDisplayedColor(enabled ? displayedColor_ : Color3B::WHITE);
}

// --- lifecycle ----------------------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    running_ = true;
    resume();
    forEachChildSafely([](Node* child) {
        if (!child->running_) child->onEnter();
    });
}

void Node::onEnterTransitionDidFinish() {
    transitionFinished_ = true;
    forEachChildSafely([](Node* child) {
        if (child->running_) child->onEnterTransitionDidFinish();
    });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely([](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    forEachChildSafely([](Node* child) {
        if (child->running_) child->onExit();
    });
    pause();
    running_ = false;
}

void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    getEventDispatcher()->removeEventListenersForTarget(this);
    forEachChildSafely([](Node* child) { child->cleanup(); });
}

// --- schedules ----------------------------------------------------------------------------------

Scheduler* Node::getScheduler() const { return Director::getInstance()->getScheduler(); }

ActionManager* Node::getActionManager() const { return Director::getInstance()->getActionManager(); }

EventDispatcher* Node::getEventDispatcher() const { return Director::getInstance()->getEventDispatcher(); }

// Keeps the node alive while its own callback runs (the callback may remove the node).
std::function<void(float)> Node::guarded(std::function<void(float)> callback) {
    return [this, cb = std::move(callback)](float dt) {
        retain();
        cb(dt);
        release();
    };
}

void Node::scheduleUpdateWithPriority(int priority) {
    getScheduler()->scheduleUpdate(
        [this](float dt) {
            retain();
            update(dt);
            release();
        },
        this, priority, !running_);
}

void Node::unscheduleUpdate() { getScheduler()->unscheduleUpdate(this); }

void Node::update(float) {}

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    if (!callback) return;
    getScheduler()->schedule(guarded(std::move(callback)), this, interval, repeat, delay, !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, Scheduler::kRepeatForever, 0.f, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    schedule(std::move(callback), 0.f, Scheduler::kRepeatForever, 0.f, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    schedule(std::move(callback), 0.f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { getScheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return getScheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { getScheduler()->unscheduleAllForTarget(this); }

// --- actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { getActionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { getActionManager()->removeAllActionsByTag(tag, this); }

void Node::stopAllActions() { getActionManager()->removeAllActionsFromTarget(this); }

Action* Node::getActionByTag(int tag) const { return getActionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const {
    return getActionManager()->getNumberOfRunningActionsInTarget(this);
}

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return getActionManager()->getNumberOfRunningActionsByTag(this, tag);
}

void Node::pause() {
    getScheduler()->pauseTarget(this);
    getActionManager()->pauseTarget(this);
}

void Node::resume() {
    getScheduler()->resumeTarget(this);
    getActionManager()->resumeTarget(this);
}

// --- drawing ------------------------------------------------------------------------------------

uint32_t Node::processParentFlags(const AffineTransform& parentToWindow, uint32_t parentFlags) {
    uint32_t flags = parentFlags;
    drawDirty_ = false;
    if (windowDirty_ || (flags & kTransformDirty)) {
        toWindow_ = parentToWindow.concat(getNodeToParentTransform());
        windowDirty_ = false;
        flags |= kTransformDirty;
    }
    return flags;
}

void Node::visitChildrenAndSelf(DrawList& list, uint32_t flags) {
    std::size_t i = 0;
    const std::size_t n = children_.size();
    for (; i < n && children_[i]->localZOrder_ < 0; ++i) children_[i]->visit(list, toWindow_, flags);
    draw(list, toWindow_, displayedColor4B());
    for (; i < n; ++i) children_[i]->visit(list, toWindow_, flags);
}

void Node::visitChildrenAndSelfWithin(DrawList& list, uint32_t flags, float bottom, float top) {
    auto visitIfWithin = [&](Node* child) {
        const Rect box = child->getBoundingBox();
        if (box.getMaxY() < bottom || box.getMinY() > top) {
            child->windowDirty_ = true;
            // Out of sight by its own box: a change of that box (or of the band) is a change.
            child->drawDirty_ = false;
            return;
        }
        child->visit(list, toWindow_, flags);
    };
    std::size_t i = 0;
    const std::size_t n = children_.size();
    for (; i < n && children_[i]->localZOrder_ < 0; ++i) visitIfWithin(children_[i]);
    draw(list, toWindow_, displayedColor4B());
    for (; i < n; ++i) visitIfWithin(children_[i]);
}

void Node::visit(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags) {
    if (!visible_) return;
    uint32_t flags = processParentFlags(parentToWindow, parentFlags);
    visitChildrenAndSelf(list, flags);
}

void Node::visitClipped(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags,
                        const Rect* region) {
    if (!visible_) return;
    const uint32_t flags = processParentFlags(parentToWindow, parentFlags);
    if (!region) {
        visitChildrenAndSelf(list, flags);
        return;
    }
    const AffineTransform& m = toWindow_;
    const Rect& r = *region;
    const Vec2 c[4] = {m.apply(r.origin), m.apply(Vec2(r.getMaxX(), r.getMinY())),
                       m.apply(Vec2(r.getMaxX(), r.getMaxY())), m.apply(Vec2(r.getMinX(), r.getMaxY()))};
    float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
    for (const Vec2& p : c) {
        x0 = std::min(x0, p.x);
        x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y);
        y1 = std::max(y1, p.y);
    }
    // Pixel edges round to the nearest pixel boundary, matching how the quads inside rasterise.
    const int ix0 = static_cast<int>(std::lround(x0)), iy0 = static_cast<int>(std::lround(y0));
    const int ix1 = static_cast<int>(std::lround(x1)), iy1 = static_cast<int>(std::lround(y1));
    list.pushClip(ClipRect{ix0, iy0, std::max(0, ix1 - ix0), std::max(0, iy1 - iy0)});
    visitChildrenAndSelf(list, flags);
    list.popClip();
}

void Node::draw(DrawList&, const AffineTransform&, const Color4B&) {}

Node* findFrontmostVisibleNode(Node* root, const std::string& name) {
    if (!root || !root->isVisible()) return nullptr;
    // Reverse drawing order: children with z >= 0 from the last, the node, then z < 0.
    const auto& children = root->getChildren();
    std::size_t i = children.size();
    for (; i > 0 && children[i - 1]->getLocalZOrder() >= 0; --i) {
        if (Node* hit = findFrontmostVisibleNode(children[i - 1], name)) return hit;
    }
    if (root->getName() == name) return root;
    for (; i > 0; --i) {
        if (Node* hit = findFrontmostVisibleNode(children[i - 1], name)) return hit;
    }
    return nullptr;
}

void addNodeQuad(DrawList& list, const Texture* texture, const AffineTransform& nodeToWindow, const Rect& rect,
                 const Color4B& color, const Rect& uv) {
    const float x0 = rect.getMinX(), x1 = rect.getMaxX(), y0 = rect.getMinY(), y1 = rect.getMaxY();
    const float u0 = uv.getMinX(), u1 = uv.getMaxX(), v0 = uv.getMinY(), v1 = uv.getMaxY();
    const Vertex corners[4] = {
        {nodeToWindow.apply({x0, y1}), color, {u0, v0}},
        {nodeToWindow.apply({x1, y1}), color, {u1, v0}},
        {nodeToWindow.apply({x1, y0}), color, {u1, v1}},
        {nodeToWindow.apply({x0, y0}), color, {u0, v1}},
    };
    list.addQuad(texture, corners);
}

}  // namespace engine
