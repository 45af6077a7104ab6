// The concrete actions. Every one is created by its static create(...) and autoreleased.
//
//   MoveTo / MoveBy        position            ScaleTo / ScaleBy     scale x and y
//   RotateTo / RotateBy    rotation, degrees clockwise (RotateTo turns the short way)
//   FadeIn / FadeOut / FadeTo   opacity        TintTo                colour
//   ResizeTo               content size        Blink                 visibility, n blinks
//   DelayTime              nothing             CallFunc              a function, once
//   RemoveSelf             removes the target from its parent (with cleanup by default)
//   Sequence               one after another   Spawn                 all together
//   Repeat                 n times             RepeatForever         until stopped
//   EaseIn                 the inner action at progress t^rate
//
// Sequence::create and Spawn::create take actions as arguments, an initializer list or a vector;
// null entries are skipped (so a trailing nullptr is harmless).
#pragma once

#include <concepts>
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/core/action.h"
#include "engine/core/types.h"

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, end_;
};

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    Vec2 start_, delta_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    float startX_ = 1.f, startY_ = 1.f, endX_ = 1.f, endY_ = 1.f;
};

// Multiplies the scale the target has when the action starts.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float scale);
    static ScaleBy* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;

private:
    float byX_ = 1.f, byY_ = 1.f;
};

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float end_ = 0.f, start_ = 0.f, diff_ = 0.f;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    float start_ = 0.f, delta_ = 0.f;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Color3B from_, to_;
};

class ResizeTo : public ActionInterval {
public:
    static ResizeTo* create(float duration, const Size& size);
    void startWithTarget(Node* target) override;
    void update(float t) override;

private:
    Size from_, to_;
};

// `blinks` times hidden then shown over the duration; the visibility the target had when the
// action started comes back when it stops.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    int blinks_ = 1;
    bool originalVisible_ = true;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    void update(float) override {}
    double quietFor() const override;
};

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> function);
    void update(float t) override;

private:
    std::function<void()> function_;
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    void update(float t) override;

private:
    bool cleanup_ = true;
};

// A list of actions, retained, given as a vector, a braced list or one argument each. Sequence
// and Spawn differ in how they run it.
template <class Group>
class ActionGroup : public ActionInterval {
public:
    static Group* create(std::initializer_list<FiniteTimeAction*> actions) {
        return Group::create(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... Actions>
        requires(sizeof...(Actions) > 0 && (std::convertible_to<Actions, FiniteTimeAction*> && ...))
    static Group* create(Actions... actions) {
        return Group::create(std::vector<FiniteTimeAction*>{static_cast<FiniteTimeAction*>(actions)...});
    }
    ~ActionGroup() override {
        for (FiniteTimeAction* a : actions_) a->release();
    }

protected:
    // Keeps the non-null ones and retains them.
    void takeActions(const std::vector<FiniteTimeAction*>& actions) {
        for (FiniteTimeAction* a : actions) {
            if (!a) continue;
            a->retain();
            actions_.push_back(a);
        }
    }

    std::vector<FiniteTimeAction*> actions_;
};

class Sequence : public ActionGroup<Sequence> {
public:
    using ActionGroup::create;
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    // The rest of a delay that is the part in progress (or the next to start).
    double quietFor() const override;

private:
    std::vector<double> starts_;  // start time of each part
    std::size_t current_ = 0;     // part in progress
    bool currentStarted_ = false;
};

class Spawn : public ActionGroup<Spawn> {
public:
    using ActionGroup::create;
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    std::vector<bool> finished_;
};

class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    ~Repeat() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerRunning_ = false;
};

class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    ~RepeatForever() override;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    void stop() override;
    double quietFor() const override { return inner_->quietFor(); }

private:
    ActionInterval* inner_ = nullptr;
};

// Progress t^rate: starts slowly, ends fast.
class EaseIn : public ActionInterval {
public:
    static EaseIn* create(ActionInterval* action, float rate);
    ~EaseIn() override;

    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

private:
    ActionInterval* inner_ = nullptr;
    float rate_ = 1.f;
};

}  // namespace engine
