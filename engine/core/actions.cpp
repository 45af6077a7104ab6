#include "engine/core/actions.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/core/node.h"

namespace engine {

namespace {

constexpr double kEpsilon = 1e-6;

template <class T>
T* finish(T* action) {
    if (action) action->autorelease();
    return action;
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }

uint8_t lerpByte(uint8_t a, uint8_t b, float t) {
    float v = std::round(lerp(a, b, t));
    return static_cast<uint8_t>(v < 0.f ? 0.f : (v > 255.f ? 255.f : v));
}

}  // namespace

// --- MoveTo / MoveBy ------------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createTimed<MoveTo>(duration, [&](MoveTo& a) { a.end_ = position; });
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (target_) target_->setPosition(Vec2(lerp(start_.x, end_.x, t), lerp(start_.y, end_.y, t)));
}

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createTimed<MoveBy>(duration, [&](MoveBy& a) { a.delta_ = delta; });
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_) target_->setPosition(start_ + delta_ * t);
}

// --- ScaleTo / ScaleBy ----------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createTimed<ScaleTo>(duration, [&](ScaleTo& a) {
        a.endX_ = scaleX;
        a.endY_ = scaleY;
    });
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) {
        startX_ = target->getScaleX();
        startY_ = target->getScaleY();
    }
}

void ScaleTo::update(float t) {
    if (target_) target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleBy* ScaleBy::create(float duration, float scaleX, float scaleY) {
    return createTimed<ScaleBy>(duration, [&](ScaleBy& a) {
        a.byX_ = scaleX;
        a.byY_ = scaleY;
    });
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}

// --- RotateTo / RotateBy --------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createTimed<RotateTo>(duration, [&](RotateTo& a) { a.end_ = degrees; });
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (!target) return;
    start_ = target->getRotation();
    diff_ = std::fmod(end_ - start_, 360.f);
    if (diff_ > 180.f) diff_ -= 360.f;
    if (diff_ < -180.f) diff_ += 360.f;
}

void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + diff_ * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createTimed<RotateBy>(duration, [&](RotateBy& a) { a.delta_ = degrees; });
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) start_ = target->getRotation();
}

void RotateBy::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

// --- fades and tint -------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createTimed<FadeTo>(duration, [&](FadeTo& a) { a.to_ = opacity; });
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_) target_->setOpacity(lerpByte(from_, to_, t));
}

FadeIn* FadeIn::create(float duration) {
    return createTimed<FadeIn>(duration, [&](FadeIn& a) { a.to_ = 255; });
}

FadeOut* FadeOut::create(float duration) {
    return createTimed<FadeOut>(duration, [&](FadeOut& a) { a.to_ = 0; });
}

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createTimed<TintTo>(duration, [&](TintTo& a) { a.to_ = color; });
}

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    return create(duration, Color3B{r, g, b});
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getColor();
}

void TintTo::update(float t) {
    if (target_) {
        target_->setColor(Color3B{lerpByte(from_.r, to_.r, t), lerpByte(from_.g, to_.g, t),
                                  lerpByte(from_.b, to_.b, t)});
    }
}

// --- ResizeTo, Blink, DelayTime -------------------------------------------------------------

ResizeTo* ResizeTo::create(float duration, const Size& size) {
    return createTimed<ResizeTo>(duration, [&](ResizeTo& a) { a.to_ = size; });
}

void ResizeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) from_ = target->getContentSize();
}

void ResizeTo::update(float t) {
    if (target_) target_->setContentSize(Size(lerp(from_.width, to_.width, t), lerp(from_.height, to_.height, t)));
}

Blink* Blink::create(float duration, int blinks) {
    return createTimed<Blink>(duration, [&](Blink& a) { a.blinks_ = blinks > 0 ? blinks : 1; });
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (target) originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_) return;
    float slice = 1.f / static_cast<float>(blinks_);
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2.f);
}

void Blink::stop() {
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

DelayTime* DelayTime::create(float duration) {
    return createTimed<DelayTime>(duration, [](auto&) {});
}

double DelayTime::quietFor() const { return std::max(0.0, static_cast<double>(duration_) - elapsed_); }

// --- instants -------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* a = new (std::nothrow) CallFunc();
    if (!a) return nullptr;
    a->function_ = std::move(function);
    return finish(a);
}

void CallFunc::update(float) {
    if (function_) function_();
}

RemoveSelf* RemoveSelf::create(bool cleanup) {
    auto* a = new (std::nothrow) RemoveSelf();
    if (!a) return nullptr;
    a->cleanup_ = cleanup;
    return finish(a);
}

void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

// --- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new (std::nothrow) Sequence();
    if (!a) return nullptr;
    a->takeActions(actions);
    double total = 0.0;
    for (FiniteTimeAction* part : a->actions_) {
        a->starts_.push_back(total);
        total += part->getDuration();
    }
    a->initWithDuration(static_cast<float>(total));
    return finish(a);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

double Sequence::quietFor() const {
    if (current_ >= actions_.size() || !dynamic_cast<const DelayTime*>(actions_[current_])) return 0.0;
    return std::max(0.0, starts_[current_] + actions_[current_]->getDuration() - elapsed_);
}

void Sequence::update(float t) {
    double now = static_cast<double>(t) * duration_;
    while (current_ < actions_.size()) {
        FiniteTimeAction* part = actions_[current_];
        if (!currentStarted_) {
            part->startWithTarget(target_);
            currentStarted_ = true;
        }
        double start = starts_[current_];
        double d = part->getDuration();
        if (t >= 1.f || now + kEpsilon >= start + d) {
            part->update(1.f);
            if (!target_) return;  // stopped from inside (RemoveSelf, stopAllActions)
            part->stop();
            currentStarted_ = false;
            ++current_;
            continue;
        }
        part->update(static_cast<float>((now - start) / d));
        return;
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) actions_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

// --- Spawn ----------------------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new (std::nothrow) Spawn();
    if (!a) return nullptr;
    a->takeActions(actions);
    float longest = 0.f;
    for (FiniteTimeAction* part : a->actions_) longest = std::max(longest, part->getDuration());
    a->initWithDuration(longest);
    a->finished_.assign(a->actions_.size(), false);
    return finish(a);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (FiniteTimeAction* part : actions_) part->startWithTarget(target);
}

void Spawn::update(float t) {
    double now = static_cast<double>(t) * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = actions_[i];
        float local = t >= 1.f ? 1.f : progress(now, part->getDuration());
        part->update(local);
        if (!target_) return;
        if (local >= 1.f) {
            part->stop();
            finished_[i] = true;
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) actions_[i]->stop();
        finished_[i] = true;
    }
    ActionInterval::stop();
}

// --- Repeat / RepeatForever -----------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* a = new (std::nothrow) Repeat();
    if (!a) return nullptr;
    action->retain();
    a->inner_ = action;
    a->times_ = times;
    a->initWithDuration(action->getDuration() * static_cast<float>(times));
    return finish(a);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerRunning_ = false;
}

void Repeat::update(float t) {
    double d = inner_->getDuration();
    double now = static_cast<double>(t) * duration_;
    while (completed_ < times_) {
        if (!innerRunning_) {
            inner_->startWithTarget(target_);
            innerRunning_ = true;
        }
        double end = (completed_ + 1) * d;
        if (t >= 1.f || d <= 0.0 || now + kEpsilon >= end) {
            inner_->update(1.f);
            if (!target_) return;
            inner_->stop();
            innerRunning_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>((now - completed_ * d) / d));
        return;
    }
}

void Repeat::stop() {
    if (innerRunning_) inner_->stop();
    innerRunning_ = false;
    ActionInterval::stop();
}

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    auto* a = new (std::nothrow) RepeatForever();
    if (!a) return nullptr;
    action->retain();
    a->inner_ = action;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    if (!target_) return;
    elapsed_ += dt;
    inner_->step(dt);
    while (target_ && inner_->isDone()) {
        double over = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        if (inner_->getDuration() <= 0.f) break;  // a zero-length body runs once per frame
        inner_->step(static_cast<float>(over > 0.0 ? over : 0.0));
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// --- EaseIn ---------------------------------------------------------------------------------

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    if (!action) return nullptr;
    auto* a = new (std::nothrow) EaseIn();
    if (!a) return nullptr;
    action->retain();
    a->inner_ = action;
    a->rate_ = rate;
    a->initWithDuration(action->getDuration());
    return finish(a);
}

EaseIn::~EaseIn() {
    if (inner_) inner_->release();
}

void EaseIn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void EaseIn::update(float t) { inner_->update(std::pow(t, rate_)); }

void EaseIn::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
