// The base of the touchable ui nodes (Button, ImageView, ScrollView): an enabled flag, a touch
// listener of its own, a highlighted ("pressed") state, and click / touch callbacks.
//
// Colour and opacity set on a widget apply to its pictures and children (cascade on by default).
//
// Touches. A touch-enabled widget registers a one-by-one listener with its scene-graph priority
// (front-most first, see event_dispatcher.h), swallowing by default. It claims a touch that
// begins inside its content rectangle while it is enabled, touch-enabled and visible on stage,
// and only where every enclosing clipping ScrollView shows it. The press is then followed to its
// end; the click callback fires on release inside (the full table is in button.h).
//
// Inside a ScrollView, a widget passes every event of the touches it claims to the nearest
// enclosing ScrollView (setPropagateTouchEvents, on by default), so buttons on a scrolling list
// keep working: a touch that stays within the scroll view's tap threshold is the widget's tap; a
// touch that moves further becomes a drag of the list, and the scroll view cancels the widget's
// press (no click on release).
#pragma once

#include <functional>

#include "engine/core/event_dispatcher.h"
#include "engine/core/node.h"

namespace engine {

// Where a picture name is looked up: a file through the search paths, or the sprite-frame cache.
enum class TextureResType { LOCAL, PLIST };

class Widget : public Node {
public:
    enum class TouchEventType { BEGAN, MOVED, ENDED, CANCELED };
    using TouchCallback = std::function<void(Ref*, TouchEventType)>;
    using ClickCallback = std::function<void(Ref*)>;

    // A disabled widget claims no touch and shows its disabled look (a press in progress ends
    // without a click).
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The look only: false shows the disabled look without changing what touches do.
    void setBright(bool bright);
    bool isBright() const { return bright_; }

    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    // Pressed: a touch is down on the widget and still inside it.
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted);

    void addClickEventListener(ClickCallback callback) { clickCallback_ = std::move(callback); }
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // Whether a point in world space (the scene's design points) is inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every enclosing clipping ScrollView shows the point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;

    // The press of the touch in progress is taken over (a scroll view started dragging): the
    // widget unhighlights and its release fires no click.
    void cancelPress();

    void onEnter() override;
    void onExit() override;

    EventListenerTouchOneByOne* getTouchListener() const { return listener_; }

protected:
    // Colour and opacity cascade to the pictures and children (a grey button, a faded panel).
    Widget();
    ~Widget() override;

    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // The look of the three states (Button swaps pictures, for example).
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}

    // A touch event of a descendant widget (ScrollView takes it over; others pass it up).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // Hands an event of `sender`'s touch to the nearest enclosing widget.
    void propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch);

    void releaseUpEvent();
    void cancelUpEvent();
    void updateLook();

private:
    void registerListener();
    void unregisterListener();

    bool enabled_ = true;
    bool bright_ = true;
    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool highlighted_ = false;
    bool pressCancelled_ = false;
    int pressTouchId_ = -1;
    EventListenerTouchOneByOne* listener_ = nullptr;  // retained
    ClickCallback clickCallback_;
    TouchCallback touchCallback_;

    friend class ScrollView;
};

}  // namespace engine
