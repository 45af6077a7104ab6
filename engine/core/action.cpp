#include "engine/core/action.h"

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool Action::isDone() const { return true; }

void Action::step(float) {}

void Action::update(float) {}

float ActionInterval::progress(double elapsed, float duration) {
    if (duration <= 0.f) return 1.f;
    if (elapsed + kEpsilon >= duration) return 1.f;
    double t = elapsed / duration;
    return t < 0.0 ? 0.f : static_cast<float>(t);
}

bool ActionInterval::initWithDuration(float d) {
    setDuration(d);
    elapsed_ = 0.0;
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0.0;
}

bool ActionInterval::isDone() const { return elapsed_ + kEpsilon >= duration_; }

void ActionInterval::step(float dt) {
    elapsed_ += dt;
    update(progress(elapsed_, duration_));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    if (done_) return;
    done_ = true;
    update(1.f);
}

}  // namespace engine
