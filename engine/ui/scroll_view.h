// A vertical scroll view: a view of its content size onto a taller inner container, dragged by
// touch with inertia, bouncing back at the ends, with an optional scroll bar.
//
// Glossary
//   view             the scroll view's own content rectangle; drawing of the content is clipped
//                    to it (setClippingEnabled) and touches outside it reach nothing inside.
//   inner container  the node that holds the content (addChild, getChildren, getChildByName ...
//                    of the scroll view work on it). Anchor (0, 0); its y position is the scroll
//                    offset. A container shorter than the view sits at the top of the view.
//   bounds           the y positions between "top shown" (viewHeight - innerHeight) and "bottom
//                    shown" (0, or the top position for a short container).
//   percent          0 with the top shown, 100 with the bottom shown.
//   tap threshold    kTapThreshold design points: a touch that moves less than this from where
//                    it began is a tap (delivered to the widget under it, which clicks on release);
//                    one that moves further becomes a drag, and the widget's press is cancelled.
//
// Motion, per frame (update): a drag moves the container with the finger (at half speed past
// the bounds when bounce is on, never past them when it is off). On release the container keeps
// the finger's speed over the last 0.1 s of engine time and slows down exponentially (strongly
// once past a bound), then springs back inside the bounds. Every motion comes to rest within the
// bounds in a finite number of frames. A touch that begins while the content moves stops it and
// is not a tap. Timing is engine time, so headless runs are deterministic.
//
// Colour. The scroll view's own colour does not tint its content (opacity still cascades); an
// optional background colour fills the view behind the content (setBackGroundColorEnabled).
//
// Touches on the view itself (not on a widget inside) are claimed and swallowed by the scroll
// view; touches on widgets inside reach the scroll view through Widget::propagateTouchEvent.
// Only one touch moves the content at a time.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/widget.h"

namespace engine {

class LayerColor;

class ScrollView : public Widget {
public:
    enum class Direction { NONE, VERTICAL };

    static constexpr float kTapThreshold = 10.f;        // design points
    static constexpr float kVelocityWindow = 0.1f;      // seconds of drag sampled for the fling
    static constexpr float kDeceleration = 3.f;         // 1/s, inside the bounds
    static constexpr float kOverDeceleration = 30.f;    // 1/s, past a bound
    static constexpr float kBounceRate = 15.f;          // 1/s, spring back
    static constexpr float kStopSpeed = 10.f;           // points/s
    static constexpr float kMaxOvershootFraction = 0.25f;  // of the view height

    static ScrollView* create();
    bool init() override;

    void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }

    // --- content --------------------------------------------------------------------------------
    Node* getInnerContainer() const { return inner_; }
    // Keeps the distance scrolled from the top (then brings it within the bounds).
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    void setInnerContainerPosition(const Vec2& position);
    Vec2 getInnerContainerPosition() const;

    void addChild(Node* child) override;
    void addChild(Node* child, int localZOrder) override;
    void addChild(Node* child, int localZOrder, int tag) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void removeAllChildren() override { removeAllChildrenWithCleanup(true); }
    // The inner container's children.
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const;
    Node* getChildByName(const std::string& name) const;
    Node* getChildByTag(int tag) const;
    template <class T>
    T* getChildByName(const std::string& name) const { return dynamic_cast<T*>(getChildByName(name)); }

    // The view size.
    void setContentSize(const Size& size) override;

    // --- behaviour ------------------------------------------------------------------------------
    void setClippingEnabled(bool enabled) {
        if (enabled != clipping_) drawChanged();
        clipping_ = enabled;
    }
    bool isClippingEnabled() const { return clipping_; }
    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    void setInertiaScrollEnabled(bool enabled) { inertia_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertia_; }
    void setScrollBarEnabled(bool enabled);
    bool isScrollBarEnabled() const { return scrollBarEnabled_; }
    void setScrollBarWidth(float width);
    void setScrollBarColor(const Color3B& color);
    // A solid fill of the view behind the content (off by default).
    void setBackGroundColor(const Color3B& color, uint8_t opacity = 255);
    void setBackGroundColorEnabled(bool enabled);
    bool isBackGroundColorEnabled() const { return background_ != nullptr; }
    // The bar node (null while the bar is off), for tests and styling.
    LayerColor* getScrollBar() const { return bar_; }

    // --- moving by code -------------------------------------------------------------------------
    void jumpToTop();
    void jumpToBottom();
    void jumpToPercentVertical(float percent);
    // Moves there over `seconds` of engine time (easing out when attenuated).
    void scrollToTop(float seconds, bool attenuated = true);
    void scrollToBottom(float seconds, bool attenuated = true);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated = true);
    float getScrolledPercentVertical() const;
    // A mouse wheel (or a touchpad's two fingers) over the view moves its content by kWheelStep
    // points a notch, up for a wheel turned up, within the ends (no bounce); a view whose content
    // fits, or one being dragged, leaves the scroll to whatever is behind it.
    bool scrollByWheel(Vec2 point, float notches);
    static constexpr float kWheelStep = 160.f;

    // The lowest and highest y of the inner container within the bounds.
    float getMinInnerY() const;
    float getMaxInnerY() const;
    // A finger drags the content (past the tap threshold).
    bool isDragging() const { return dragging_; }
    // Anything moves the content: a drag, inertia, a bounce or a scroll by code.
    bool isScrolling() const;
    float getScrollVelocity() const { return velocity_; }

    void update(float dt) override;
    void visit(DrawList& list, const AffineTransform& parentToWindow, uint32_t parentFlags) override;

protected:
    ScrollView();

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

private:
    class Content;  // the inner container
    void handle(TouchEventType type, Widget* sender, Touch* touch);
    void beginTouch(Widget* sender, Touch* touch);
    void moveTouch(Widget* sender, Touch* touch);
    void endTouch();
    void setInnerY(float y);
    float innerY() const;
    float clampY(float y) const;
    void updateBar(float dt);

    Node* inner_ = nullptr;
    LayerColor* bar_ = nullptr;
    LayerColor* background_ = nullptr;
    Color4B backgroundColor_{0, 0, 0, 255};
    Direction direction_ = Direction::VERTICAL;
    bool clipping_ = true;
    bool bounce_ = true;
    bool inertia_ = true;
    bool scrollBarEnabled_ = true;
    float barWidth_ = 12.f;
    Color3B barColor_{160, 160, 160};
    float barIdle_ = 1.0e6f;  // seconds since the content last moved (hidden at start)

    // The touch that moves the content.
    int touchId_ = -1;
    Vec2 touchStart_;
    Vec2 lastTouch_;
    int lastEvent_ = -1;
    bool dragging_ = false;
    bool stoppedMotion_ = false;  // the touch began while the content moved: never a tap
    struct Sample {
        double time;
        float y;
    };
    std::vector<Sample> samples_;

    float velocity_ = 0.f;  // points per second, inertia after a release
    bool autoScrolling_ = false;
    float autoFrom_ = 0.f, autoTo_ = 0.f, autoDuration_ = 0.f, autoElapsed_ = 0.f;
    bool autoAttenuated_ = true;
};

}  // namespace engine
