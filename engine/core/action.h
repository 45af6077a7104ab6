// Actions: changes of a node over time, stepped once per frame by the action manager.
//
// Timing with fixed steps is exact. An interval action of duration d, run at any moment before
// the action step of frame N, receives the full dt of frame N and finishes on the first frame
// where the time it has received reaches d (a tolerance of 1 microsecond absorbs float sums).
// Composite actions (Sequence, Repeat, RepeatForever) keep one clock for all their parts, so the
// overshoot of one part carries into the next: 0.5 s + 0.5 s in a Sequence ends at 1.0 s.
//
// An action is run on one node at a time (run a fresh action on each node). The node's action
// manager retains it while it runs; a finished action is stopped and released.
#pragma once

#include <new>

#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    // Called when the action starts running on `target`; resets the action's clock.
    virtual void startWithTarget(Node* target);
    // Called when the action ends or is stopped; the action lets go of its target.
    virtual void stop();
    virtual bool isDone() const;
    // Advances by dt seconds.
    virtual void step(float dt);
    // Applies progress t in [0, 1] to the target.
    virtual void update(float t);
    // Seconds of the action's own time from now in which its steps change nothing (a delay still
    // waiting); 0 when the next step may change something. The frame loop may sleep that long.
    virtual double quietFor() const { return 0.0; }

    Node* getTarget() const { return target_; }
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = INVALID_TAG;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d < 0.f ? 0.f : d; }

protected:
    float duration_ = 0.f;
};

// Runs over time: each step adds dt to the elapsed time and applies elapsed / duration.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    double getElapsed() const { return elapsed_; }

    // Progress for an elapsed time, clamped to [0, 1] (1 for a zero duration).
    static float progress(double elapsed, float duration);

protected:
    bool initWithDuration(float d);
    // A new autoreleased T lasting `duration`, its own fields filled in by `set`; null when out
    // of memory.
    template <class T, class Set>
    static T* createTimed(float duration, Set&& set) {
        auto* a = new (std::nothrow) T();
        if (!a) return nullptr;
        a->initWithDuration(duration);
        set(*a);
        a->autorelease();
        return a;
    }

    double elapsed_ = 0.0;
};

// Takes effect at once, on its first step.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    bool isDone() const override { return done_; }
    void step(float dt) override;

protected:
    bool done_ = false;
};

}  // namespace engine
