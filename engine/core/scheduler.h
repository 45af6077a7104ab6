// The per-frame scheduler: update callbacks by priority and keyed timers, both owned by a target.
//
// A target is any object pointer; the scheduler never dereferences it. Nodes schedule through
// their own schedule*/unschedule* members (node.h), which pass the node as target and keep the
// node alive while its callback runs.
//
// Order within one Scheduler::update(dt):
//   1. update callbacks, lowest priority first (negative before 0 before positive); equal
//      priorities in the order they were scheduled;
//   2. keyed timers, in the order they were scheduled.
// Anything scheduled during an update waits for the next one. Anything unscheduled during an
// update (including the running callback itself, or every callback of its target) does not run
// again, and its callable stays alive until the callback that removed it has returned.
//
// Timers. Time is counted in seconds of scaled engine time (dt x time scale):
//   - the first call comes once `delay` seconds have passed, or one interval when delay is 0
//     (so interval 0 and delay 0 means: at the next update);
//   - further calls every `interval` seconds (every update when interval is 0); a long frame
//     fires a due timer as often as it is due, each call getting the interval as its dt, and the
//     remainder carries over, so a 0.25 s timer fires exactly at 0.25, 0.5, 0.75 ...;
//   - `repeat` counts the calls after the first: repeat n means n + 1 calls, then the timer
//     removes itself; kRepeatForever never ends.
//   The dt passed to a callback is the time since its previous call (since scheduling for the
//   first call).
// A comparison tolerance of 1 microsecond absorbs float sums (60 x 1/60 s counts as 1 s).
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = UINT_MAX - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Keyed timer of (target, key). Scheduling an existing (target, key) replaces it: the old
    // timer stops and the new one starts counting from now.
    void schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                  bool paused, const std::string& key);
    // Repeats forever, no delay.
    void schedule(Callback callback, void* target, float interval, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, const void* target) const;

    // Per-frame update of a target; one per target (scheduling again replaces it).
    void scheduleUpdate(Callback callback, void* target, int priority, bool paused);
    void unscheduleUpdate(void* target);
    bool hasUpdate(const void* target) const;

    // Timers and update of a target.
    void unscheduleAllForTarget(void* target);
    void unscheduleAll();

    // A paused target's callbacks do not run and its timers do not advance. The flag belongs to
    // the target, and every schedule / scheduleUpdate call sets it to the `paused` it is given.
    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(const void* target) const;

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // Advances everything by dt x time scale.
    void update(float dt);
    // Scaled seconds until the next call of a timer that waits (a delay or an interval), among
    // targets not paused; none when no timer waits. Every-frame timers and update callbacks are
    // left out: they run whenever a frame comes.
    std::optional<double> nextDue() const;

    // Number of live timers and update callbacks (all targets).
    std::size_t timerCount() const;
    std::size_t updateCount() const;

private:
    struct Timer;
    struct UpdateEntry;
    struct TargetRecord {
        std::vector<Timer*> timers;
        UpdateEntry* update = nullptr;
        bool paused = false;
    };

    TargetRecord& record(void* target);
    Timer* findTimer(const std::string& key, const void* target) const;
    void removeTimer(Timer* timer);
    void removeUpdate(UpdateEntry* entry);
    void collect();
    bool runTimer(Timer* timer, double dt);

    std::vector<UpdateEntry*> updates_;  // sorted by priority, stable
    std::vector<Timer*> timers_;         // in scheduling order
    std::unordered_map<const void*, TargetRecord> targets_;
    float timeScale_ = 1.f;
    int updating_ = 0;
    bool garbage_ = false;
};

}  // namespace engine
