#include "engine/core/director.h"

#include <algorithm>

#include "engine/core/main_thread.h"
#include "engine/core/ref.h"

namespace engine {

namespace {

constexpr double kEpsilon = 1e-6;
Director* g_director = nullptr;

Scene* unwrap(Scene* scene) {
    if (auto* t = dynamic_cast<TransitionScene*>(scene)) return t->getInScene();
    return scene;
}

}  // namespace

Director* Director::getInstance() {
    if (!g_director) g_director = new Director();
    return g_director;
}

Director* Director::instanceIfAny() { return g_director; }

void Director::destroyInstance() {
    if (!g_director) return;
    g_director->end();
    Director* d = g_director;
    g_director = nullptr;  // nodes freed from here on need not unregister
    delete d;
}

Director::Director() = default;

Director::~Director() {
    if (view_) view_->release();
}

void Director::setView(View* view) {
    if (view == view_) return;
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

Size Director::getVisibleSize() const { return view_ ? view_->getVisibleSize() : Size(1080.f, 1920.f); }

Vec2 Director::getVisibleOrigin() const { return view_ ? view_->getVisibleOrigin() : Vec2(); }

void Director::setAnimationInterval(double interval) {
    if (interval > 0.0) animationInterval_ = interval;
}

// --- scene stack --------------------------------------------------------------------------------

void Director::setNext(Scene* scene) {
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

void Director::runWithScene(Scene* scene) {
    if (stack_.empty()) {
        pushScene(scene);
    } else {
        replaceScene(scene);
    }
}

void Director::pushScene(Scene* scene) {
    if (!scene) return;
    Scene* real = unwrap(scene);
    real->retain();
    stack_.push_back(real);
    setNext(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) return;
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    Scene* real = unwrap(scene);
    Scene* old = stack_.back();
    if (real == old) return;
    real->retain();
    stack_.back() = real;
    dropped_.push_back(old);  // the stack's reference moves here
    setNext(scene);
}

void Director::popScene() {
    if (stack_.size() < 2) return;
    dropped_.push_back(stack_.back());
    stack_.pop_back();
    setNext(stack_.back());
}

void Director::popToRootScene() {
    if (stack_.size() < 2) return;
    while (stack_.size() > 1) {
        dropped_.push_back(stack_.back());
        stack_.pop_back();
    }
    setNext(stack_.back());
}

// `old` has just left the stage: it is cleaned up unless it is still in the stack. The other
// scenes that left the stack since the last switch are cleaned up too, except the one coming in.
void Director::cleanupAfterExit(Scene* old, const Scene* in) {
    auto inStack = [this](const Scene* s) { return std::find(stack_.begin(), stack_.end(), s) != stack_.end(); };
    if (old && !inStack(old)) old->cleanup();
    std::vector<Scene*> dropped;
    dropped.swap(dropped_);
    std::vector<Scene*> done;
    for (Scene* s : dropped) {
        if (s == old || s == in || inStack(s)) continue;
        if (std::find(done.begin(), done.end(), s) != done.end()) continue;
        s->cleanup();
        done.push_back(s);
    }
    for (Scene* s : dropped) s->release();
}

void Director::applySwitch() {
    if (!next_) return;
    Scene* target = next_;
    next_ = nullptr;
    auto* transition = dynamic_cast<TransitionScene*>(target);
    Scene* in = unwrap(target);
    if (in == running_) {
        cleanupAfterExit(nullptr, in);
        target->release();
        return;
    }
    if (transition) {
        transition_ = transition;  // keeps the reference of next_
        transitionElapsed_ = 0.0;
        transitionPastMid_ = false;
        eventDispatcher_.setEnabled(false);
        if (running_) running_->onExitTransitionDidStart();
        if (transition->getDuration() <= 0.f) advanceTransition(0.f);
        return;
    }
    Scene* old = running_;
    if (old) {
        old->onExitTransitionDidStart();
        old->onExit();
    }
    cleanupAfterExit(old, in);
    in->retain();
    running_ = in;
    if (old) old->release();
    in->onEnter();
    in->onEnterTransitionDidFinish();
    target->release();
}

void Director::advanceTransition(float dt) {
    transitionElapsed_ += dt;
    const double duration = transition_->getDuration();
    if (!transitionPastMid_ && transitionElapsed_ + kEpsilon >= duration / 2.0) {
        transitionPastMid_ = true;
        Scene* old = running_;
        Scene* in = transition_->getInScene();
        if (old) old->onExit();
        cleanupAfterExit(old, in);
        in->retain();
        running_ = in;
        if (old) old->release();
        in->onEnter();
    }
    if (transitionPastMid_ && transitionElapsed_ + kEpsilon >= duration) {
        TransitionScene* t = transition_;
        transition_ = nullptr;
        eventDispatcher_.setEnabled(true);
        if (running_) running_->onEnterTransitionDidFinish();
        t->release();
    }
}

// --- frame --------------------------------------------------------------------------------------

void Director::stepFrame(float dt) {
    if (!animating_) return;
    if (frameObserver_) frameObserver_(dt);
    ++totalFrames_;
    totalTime_ += dt;
    deltaTime_ = dt;
    main_thread::drain();
    scheduler_.update(dt);
    actionManager_.update(dt * scheduler_.getTimeScale());
    if (transition_) {
        advanceTransition(dt);
    } else {
        applySwitch();
    }
    if (buildsDrawLists_) buildDrawList();
    else drawListSkipped_ = true;
    AutoreleasePool::getInstance()->clear();
}

void Director::buildDrawList() {
    drawListSkipped_ = false;
    const unsigned generation = view_ ? view_->generation() : 0u;
    const uint64_t changes = Node::drawChanges();
    const bool sameScene = view_ == drawnView_ && generation == drawnViewGeneration_ && running_ == drawnScene_;
    // Nothing a visit would draw has changed since the last one: its list stands.
    const bool changed = changes != drawnChanges_ || (running_ && running_->hasDrawChanges());
    if (sameScene && !changed && !transition_ && !drawnTransition_) return;
    drawList_.clear();
    const Size frame = view_ ? view_->getFrameSize() : Size(1080.f, 1920.f);
    drawList_.setBounds(frame.width, frame.height);
    const AffineTransform root = view_ ? view_->designToWindowTransform()
                                       : AffineTransform{1.f, 0.f, 0.f, -1.f, 0.f, frame.height};
    const uint32_t flags = sameScene ? 0 : Node::kTransformDirty;
    drawnView_ = view_;
    drawnViewGeneration_ = generation;
    drawnScene_ = running_;
    // Counted before the visit: a change made while visiting is drawn by the next one.
    drawnChanges_ = changes;
    drawnTransition_ = transition_ != nullptr;
    ++drawListsBuilt_;
    if (running_) running_->visit(drawList_, root, flags);
    if (transition_) {
        uint8_t alpha = transition_->overlayAlpha(transitionElapsed_);
        if (alpha > 0) {
            const Color4B c(transition_->overlayColor(), alpha);
            const Vertex corners[4] = {{{0.f, 0.f}, c, {0.f, 0.f}},
                                       {{frame.width, 0.f}, c, {1.f, 0.f}},
                                       {{frame.width, frame.height}, c, {1.f, 1.f}},
                                       {{0.f, frame.height}, c, {0.f, 1.f}}};
            drawList_.addQuad(nullptr, corners);
        }
    }
}

void Director::end() {
    eventDispatcher_.cancelAllTouches();
    if (running_) {
        running_->onExitTransitionDidStart();
        running_->onExit();
    }
    std::vector<Scene*> all;
    auto note = [&all](Scene* s) {
        if (s && std::find(all.begin(), all.end(), s) == all.end()) all.push_back(s);
    };
    for (Scene* s : stack_) note(s);
    for (Scene* s : dropped_) note(s);
    note(running_);
    note(next_ ? unwrap(next_) : nullptr);
    note(transition_ ? transition_->getInScene() : nullptr);
    for (Scene* s : all) {
        s->retain();
        s->cleanup();
    }
    for (Scene* s : stack_) s->release();
    for (Scene* s : dropped_) s->release();
    stack_.clear();
    dropped_.clear();
    if (running_) running_->release();
    if (next_) next_->release();
    if (transition_) transition_->release();
    running_ = next_ = nullptr;
    transition_ = nullptr;
    transitionElapsed_ = 0.0;
    transitionPastMid_ = false;
    for (Scene* s : all) s->release();

    scheduler_.unscheduleAll();
    scheduler_.setTimeScale(1.f);
    actionManager_.removeAllActions();
    eventDispatcher_.removeAllEventListeners();
    eventDispatcher_.setEnabled(true);
    drawList_.clear();
    drawnScene_ = nullptr;
    drawnView_ = nullptr;
    drawnViewGeneration_ = ~0u;
    drawnTransition_ = false;
    AutoreleasePool::getInstance()->clear();
    totalFrames_ = 0;
    totalTime_ = 0.0;
    deltaTime_ = 0.f;
    animationInterval_ = 1.0 / 60.0;
    animating_ = true;
}

}  // namespace engine
