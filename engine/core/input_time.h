// When the input being handled arrived. The platform stamps each input event as it reads it and
// keeps the stamp current while the event is dispatched, so whatever the event sets off (a note
// started by a tap) can tell how long after the event it happened. Main thread only.
#pragma once

#include <chrono>
#include <cstdint>

namespace engine::input_time {

// Nanoseconds on the steady clock, the clock every stamp uses.
inline int64_t nowNs() {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The stamp of the event being dispatched, 0 outside any dispatch.
int64_t current();

// Marks the dispatch of one event; the previous stamp comes back when it ends (nested injections).
class Scope {
public:
    explicit Scope(int64_t stampNs);
    ~Scope();
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

private:
    int64_t previous_;
};

}  // namespace engine::input_time
