/*
 * Follows one press at a time, identified by the touch id stored when the touch begins, and turns
 * it into highlight changes and callbacks. Each touch handler passes the event to the enclosing
 * widgets before it settles its own state, so a scroll view can cancel the press first. The end of
 * a touch then leads either to ENDED plus a click or to CANCELED. Leaving the stage or switching
 * touch off forgets the id, and later events of that touch are ignored.
 */
#include "engine/ui/widget.h"

#include "engine/core/director.h"
#include "engine/ui/scroll_view.h"

namespace engine {

namespace {

// Keeps a widget alive across a user callback that may remove it from the tree.
struct Hold {
    explicit Hold(Ref* r) : ref(r) { ref->retain(); }
    ~Hold() { ref->release(); }
    Hold(const Hold&) = delete;
    Hold& operator=(const Hold&) = delete;
    Ref* ref;
};

}  // namespace

Widget::Widget() {
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
}

Widget::~Widget() {
    if (listener_) {
        if (listener_->isRegistered()) {
            // The director may already be gone at shutdown, so its absence is accepted here.
            if (Director* d = Director::instanceIfAny()) d->getEventDispatcher()->removeEventListener(listener_);
        }
        listener_->release();
    }
}

void Widget::registerListener() {
    if (!listener_) {
        listener_ = EventListenerTouchOneByOne::create();
        // This reference keeps the listener usable after the dispatcher lets go of it, so
        // registerListener can add the same one again. The destructor gives it back.
        listener_->retain();
        listener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        listener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        listener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        listener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    }
    // Applied on each registration, because setSwallowTouches may have been called before the
    // listener existed.
    listener_->setSwallowTouches(swallowTouches_);
    if (!listener_->isRegistered()) getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void Widget::unregisterListener() {
    if (listener_ && listener_->isRegistered()) getEventDispatcher()->removeEventListener(listener_);
}

void Widget::onEnter() {
    Node::onEnter();
    // A cleanup (removal from a parent) drops the node's listeners; coming back restores it.
    if (touchEnabled_) registerListener();
}

void Widget::onExit() {
    if (pressTouchId_ >= 0) {
        // With the id cleared, a late move or end of this touch fails the id comparison, so a
        // widget off stage runs no callback for it.
        pressTouchId_ = -1;
        pressCancelled_ = true;
        setHighlighted(false);
    }
    Node::onExit();
}

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    // Enabling also resets the bright flag: setBright(false) followed by setEnabled(true) shows
    // the normal look again.
    bright_ = enabled;
    if (!enabled) {
        // The touch id stays, so the release still arrives and is reported as CANCELED. The mark
        // also outlives a quick re-enable: disabling and enabling during a press gives no click.
        pressCancelled_ = true;
        highlighted_ = false;
    }
    updateLook();
}

void Widget::setBright(bool bright) {
    bright_ = bright;
    updateLook();
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else {
        unregisterListener();
        // The press is dropped silently here: with the listener removed and the id cleared,
        // neither ENDED nor CANCELED follows.
        pressTouchId_ = -1;
        setHighlighted(false);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setHighlighted(bool highlighted) {
    // Moves call this repeatedly; the look hooks run only when the state changes.
    if (highlighted == highlighted_) return;
    highlighted_ = highlighted;
    updateLook();
}

void Widget::updateLook() {
    // The disabled look wins over the pressed one. With enabled true, bright false and highlighted
    // true, the widget looks disabled although its release can still click.
    if (!enabled_ || !bright_) {
        onPressStateChangedToDisabled();
    } else if (highlighted_) {
        onPressStateChangedToPressed();
    } else {
        onPressStateChangedToNormal();
    }
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    const Size& s = getContentSize();
    return Rect(0.f, 0.f, s.width, s.height).containsPoint(convertToNodeSpace(worldPoint));
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Goes all the way up, since a point shown by an inner scroll view can still be cut off by an
    // outer one.
    for (Node* p = getParent(); p; p = p->getParent()) {
        auto* sv = dynamic_cast<ScrollView*>(p);
        if (sv && sv->isClippingEnabled() && !sv->hitTest(worldPoint)) return false;
    }
    return true;
}

void Widget::cancelPress() {
    // The id is kept on purpose: later moves and the end must still pass through this widget to
    // reach the scroll view that took over.
    if (pressTouchId_ < 0) return;
    pressCancelled_ = true;
    setHighlighted(false);
}

bool Widget::onTouchBegan(Touch* touch, Event*) {
    if (!enabled_ || !touchEnabled_ || !isVisibleOnStage()) return false;
    const Vec2 p = touch->getLocation();
    if (!hitTest(p) || !isClippingParentContainsPoint(p)) return false;
    Hold hold(this);
    // The press is fully set up before the event goes up, because cancelPress does nothing without
    // a touch id.
    pressTouchId_ = touch->getID();
    pressCancelled_ = false;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::BEGAN, this, touch);
    if (touchCallback_) touchCallback_(this, TouchEventType::BEGAN);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event*) {
    if (touch->getID() != pressTouchId_) return;
    Hold hold(this);
    // Goes up before the highlight is updated. If the scroll view cancels the press here, the
    // check below keeps the widget from lighting up again.
    propagateTouchEvent(TouchEventType::MOVED, this, touch);
    if (!pressCancelled_) {
        const Vec2 p = touch->getLocation();
        setHighlighted(hitTest(p) && isClippingParentContainsPoint(p));
    }
    if (touchCallback_) touchCallback_(this, TouchEventType::MOVED);
}

void Widget::onTouchEnded(Touch* touch, Event*) {
    if (touch->getID() != pressTouchId_) return;
    Hold hold(this);
    propagateTouchEvent(TouchEventType::ENDED, this, touch);
    const Vec2 p = touch->getLocation();
    // Decided while the press is still on record but after the ancestors have seen the event, so a
    // cancel made during the line above counts.
    const bool click = !pressCancelled_ && enabled_ && hitTest(p) && isClippingParentContainsPoint(p);
    // Cleared before the callbacks run, so one that removes the widget finds no press left for
    // onExit to cancel.
    pressTouchId_ = -1;
    setHighlighted(false);
    if (click) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event*) {
    if (touch->getID() != pressTouchId_) return;
    Hold hold(this);
    propagateTouchEvent(TouchEventType::CANCELED, this, touch);
    pressTouchId_ = -1;
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::releaseUpEvent() {
    Hold hold(this);
    // ENDED comes before the click. The hold keeps the widget valid for the second callback if the
    // first removes it.
    if (touchCallback_) touchCallback_(this, TouchEventType::ENDED);
    if (clickCallback_) clickCallback_(this);
}

void Widget::cancelUpEvent() {
    if (touchCallback_) touchCallback_(this, TouchEventType::CANCELED);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Not a scroll view: pass it on up.
    propagateTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    // Checked at each widget on the way up, so an ancestor with propagation off ends the climb for
    // its descendants' events too.
    if (!propagateTouchEvents_) return;
    for (Node* p = getParent(); p; p = p->getParent()) {
        if (auto* w = dynamic_cast<Widget*>(p)) {
            // Plain nodes in between are skipped. The sender stays the widget that was touched,
            // however many ancestors relay the event.
            w->interceptTouchEvent(type, sender, touch);
            return;
        }
    }
}

}  // namespace engine
