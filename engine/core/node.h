// The scene-graph node: a transform (position, anchor, size, scale, rotation), colour and
// opacity, an ordered list of children, and the node's own schedules and actions.
//
// Coordinates are design points with y up. A node's local space has its origin at the
// bottom-left corner of its content rectangle (0, 0)-(width, height); the anchor point, given as
// a fraction of the content size, is the point placed at `position` in the parent's space and the
// centre of scale and rotation. Rotation is in degrees, clockwise on screen.
//
// Children are kept ordered by local z-order; children of equal z-order keep the order in which
// they were added (or last had their z-order set). Drawing visits children with z < 0, then the
// node itself, then children with z >= 0, so later means in front.
//
// Lifecycle. A node is "running" while it is part of the scene on stage. Callbacks, parent
// before children:
//   onEnter                      the node goes on stage (its schedules and actions resume)
//   onEnterTransitionDidFinish   the scene's entry transition has finished (at once without one)
//   onExitTransitionDidStart     the scene's exit transition starts (at once without one)
//   onExit                       the node leaves the stage (its schedules and actions pause),
//                                children first, then the node
//   cleanup                      the node is discarded: actions and schedules stopped and
//                                removed, touch listeners removed, for the whole subtree
// Overrides must call the base version.
//
// Opacity and colour: the displayed value is the node's own, multiplied by its parent's
// displayed value when the parent cascades (setCascadeOpacityEnabled / setCascadeColorEnabled).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/ref.h"
#include "engine/core/scheduler.h"
#include "engine/core/types.h"

namespace engine {

class Action;
class ActionManager;
class EventDispatcher;
class Scene;

class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;
    // Bits of the flags passed down by visit().
    static constexpr uint32_t kTransformDirty = 1u;

    static Node* create();
    virtual bool init() { return true; }
    ~Node() override;

    // --- tree -----------------------------------------------------------------------------------
    // A child that already has a parent, null, or the node itself is ignored.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);

    Node* getParent() const { return parent_; }
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    // First direct child with that name / tag, or nullptr.
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }
    // The scene at the root of this node's tree, or nullptr.
    Scene* getScene() const;

    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

    // Moves the node behind later siblings of the same z-order.
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }

    // --- geometry -------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const {
        return {anchor_.x * contentSize_.width, anchor_.y * contentSize_.height};
    }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }

    virtual void setScale(float scale);
    virtual void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    float getScale() const { return scaleX_; }  // scale x; use getScaleY for y when they differ
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }
    // Running, and this node and every ancestor visible.
    bool isVisibleOnStage() const;

    // Parent space <- node space (includes the anchor offset).
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    // World space is the space of the tree's root (the scene: design points of the visible area).
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // The same relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned bounds when rotated).
    Rect getBoundingBox() const;

    // --- colour ---------------------------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    uint8_t getDisplayedOpacity() const { return displayedOpacity_; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    const Color3B& getDisplayedColor() const { return displayedColor_; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- lifecycle ------------------------------------------------------------------------------
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();

    // --- schedules ------------------------------------------------------------------------------
    // The per-frame update: calls update(dt) every frame while the node is running.
    void scheduleUpdate() { scheduleUpdateWithPriority(0); }
    void scheduleUpdateWithPriority(int priority);
    void unscheduleUpdate();
    virtual void update(float dt);

    // Keyed callbacks (see scheduler.h for interval, repeat and delay). The key names the
    // callback on this node; scheduling the same key again replaces it.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    void schedule(std::function<void(float)> callback, const std::string& key);  // every frame
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    // Every keyed callback and the per-frame update.
    void unscheduleAllCallbacks();

    // --- actions --------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

    // Pauses / resumes this node's schedules and actions (onEnter / onExit do it for you).
    void pause();
    void resume();

    Scheduler* getScheduler() const;
    ActionManager* getActionManager() const;
    EventDispatcher* getEventDispatcher() const;

    // --- drawing --------------------------------------------------------------------------------
    // Walks the subtree: children with z < 0, draw(), children with z >= 0. `parentToWindow`
    // maps the parent's space to window pixels (y down); `parentFlags` carries kTransformDirty
    // when the parent's transform changed since the last visit. An invisible node skips its
    // subtree. A clipping node's override calls visitClipped.
    virtual void visit(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags);
    // Draws the node itself; `nodeToWindow` maps node space to window pixels, `displayed` is the
    // displayed colour and opacity. Does nothing in Node.
    virtual void draw(DrawList& list, const AffineTransform& nodeToWindow, const Color4B& displayed);
    // The node-to-window transform of the last visit.
    const AffineTransform& getNodeToWindowTransform() const { return toWindow_; }

    // What a visit would draw changed in this subtree since it was last visited: the node's own
    // transform, visibility, colour or opacity, z-order, children added or taken away, its own
    // content (a sprite's frame, a label's text or colour), or any of that in a descendant that
    // was drawn. A change inside a hidden subtree (or a list's row out of sight) stops there:
    // the scene's draw list stays what it was. The director keeps the last draw list while the
    // running scene has no change and drawChanges() stands. Main thread.
    bool hasDrawChanges() const { return drawDirty_; }
    // Counts changes to what is drawn that no node saw (the window's pixel scale, for which labels
    // rasterise when visited): the director visits again when it moves.
    static uint64_t drawChanges();
    static void noteDrawChange();

    Node();

protected:
    // What this node draws changed (a subclass's own content): it and its ancestors, up to the
    // first that already knows of a change, are marked.
    void drawChanged();
    // Updates the window transform from the parent's and returns the flags for the children.
    // Every visit override calls it for a node it draws: it also takes the node's change as drawn.
    uint32_t processParentFlags(const AffineTransform& parentToWindow, uint32_t parentFlags);
    // Visits children with z < 0, calls draw, visits children with z >= 0.
    void visitChildrenAndSelf(DrawList& list, uint32_t flags);
    // The same, leaving out children whose bounding box lies wholly outside the band of this
    // node's space from `bottom` to `top` (a list's rows scrolled out of sight); a child left out
    // takes its window transform afresh when it is next visited.
    void visitChildrenAndSelfWithin(DrawList& list, uint32_t flags, float bottom, float top);
    // visit() with the subtree clipped to the window bounds of `region` (in this node's space),
    // or unclipped when `region` is null.
    void visitClipped(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags,
                      const Rect* region);
    Color4B displayedColor4B() const { return {displayedColor_, displayedOpacity_}; }

    virtual void updateDisplayedOpacity(uint8_t parentOpacity);
    virtual void updateDisplayedColor(const Color3B& parentColor);

private:
    void insertChild(Node* child, int z);
    void detachChild(std::size_t index, bool cleanup);
    void markTransformDirty() {
        localDirty_ = true;
        windowDirty_ = true;
        drawChanged();
    }
    template <class F>
    void forEachChildSafely(F&& f);
    uint8_t parentDisplayedOpacity() const;
    Color3B parentDisplayedColor() const;
    std::function<void(float)> guarded(std::function<void(float)> callback);

    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    std::string name_;
    int tag_ = INVALID_TAG;
    int localZOrder_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size contentSize_;
    float scaleX_ = 1.f, scaleY_ = 1.f;
    float rotation_ = 0.f;

    mutable AffineTransform local_;
    mutable bool localDirty_ = true;
    bool windowDirty_ = true;  // toWindow_ stale even if the parent's is not
    AffineTransform toWindow_;

    Color3B color_ = Color3B::WHITE;
    Color3B displayedColor_ = Color3B::WHITE;
    uint8_t opacity_ = 255;
    uint8_t displayedOpacity_ = 255;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool visible_ = true;
    bool drawDirty_ = true;  // see hasDrawChanges
    bool running_ = false;
    bool transitionFinished_ = false;
};

// The front-most node named `name` in root's subtree (root included) that is drawn: visible with
// every ancestor up to root visible. nullptr when there is none.
Node* findFrontmostVisibleNode(Node* root, const std::string& name);

// Appends a quad covering `rect` (node space) with one colour; `uv` is the texture rectangle in
// normalised coordinates, top-left origin. Helper for draw() overrides.
void addNodeQuad(DrawList& list, const Texture* texture, const AffineTransform& nodeToWindow,
                 const Rect& rect, const Color4B& color, const Rect& uv = Rect(0.f, 0.f, 1.f, 1.f));

}  // namespace engine
