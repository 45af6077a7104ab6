#include "engine/core/scheduler.h"

#include <algorithm>

namespace engine {

namespace {
constexpr double kEpsilon = 1e-6;
}

struct Scheduler::Timer {
    void* target = nullptr;
    // The target's record: it lives while the timer does (records go only when they hold nothing).
    const TargetRecord* record = nullptr;
    std::string key;
    Callback callback;
    double interval = 0.0;
    double delay = 0.0;
    unsigned repeat = 0;      // calls after the first
    unsigned fired = 0;
    double elapsed = 0.0;     // since the previous call (or since scheduling)
    double carry = 0.0;       // time of this frame not yet accounted for by a call
    bool removed = false;
};

struct Scheduler::UpdateEntry {
    void* target = nullptr;
    const TargetRecord* record = nullptr;  // as Timer::record
    int priority = 0;
    Callback callback;
    bool removed = false;
};

Scheduler::Scheduler() = default;

Scheduler::~Scheduler() {
    for (Timer* t : timers_) delete t;
    for (UpdateEntry* u : updates_) delete u;
}

Scheduler::TargetRecord& Scheduler::record(void* target) { return targets_[target]; }

Scheduler::Timer* Scheduler::findTimer(const std::string& key, const void* target) const {
    auto it = targets_.find(target);
    if (it == targets_.end()) return nullptr;
    for (Timer* t : it->second.timers) {
        if (!t->removed && t->key == key) return t;
    }
    return nullptr;
}

void Scheduler::schedule(Callback callback, void* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    if (!callback) return;
    if (Timer* old = findTimer(key, target)) removeTimer(old);
    auto* t = new Timer;
    t->target = target;
    t->key = key;
    t->callback = std::move(callback);
    t->interval = interval > 0.f ? interval : 0.0;
    t->delay = delay > 0.f ? delay : 0.0;
    t->repeat = repeat;
    TargetRecord& rec = record(target);
    rec.paused = paused;
    rec.timers.push_back(t);
    t->record = &rec;
    timers_.push_back(t);
}

void Scheduler::schedule(Callback callback, void* target, float interval, bool paused, const std::string& key) {
    schedule(std::move(callback), target, interval, kRepeatForever, 0.f, paused, key);
}

void Scheduler::unschedule(const std::string& key, void* target) {
    if (Timer* t = findTimer(key, target)) removeTimer(t);
    collect();
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return findTimer(key, target) != nullptr;
}

void Scheduler::scheduleUpdate(Callback callback, void* target, int priority, bool paused) {
    if (!callback) return;
    TargetRecord& rec = record(target);
    if (rec.update) removeUpdate(rec.update);
    auto* u = new UpdateEntry;
    u->target = target;
    u->priority = priority;
    u->callback = std::move(callback);
    u->record = &rec;
    rec.update = u;
    rec.paused = paused;
    auto pos = std::upper_bound(updates_.begin(), updates_.end(), priority,
                                [](int p, const UpdateEntry* e) { return p < e->priority; });
    updates_.insert(pos, u);
}

void Scheduler::unscheduleUpdate(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end() && it->second.update) removeUpdate(it->second.update);
    collect();
}

bool Scheduler::hasUpdate(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.update != nullptr;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    auto it = targets_.find(target);
    if (it == targets_.end()) return;
    for (Timer* t : it->second.timers) removeTimer(t);
    if (it->second.update) removeUpdate(it->second.update);
    collect();
}

void Scheduler::unscheduleAll() {
    for (Timer* t : timers_) removeTimer(t);
    for (UpdateEntry* u : updates_) removeUpdate(u);
    collect();
}

void Scheduler::pauseTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = true;
}

void Scheduler::resumeTarget(void* target) {
    auto it = targets_.find(target);
    if (it != targets_.end()) it->second.paused = false;
}

bool Scheduler::isTargetPaused(const void* target) const {
    auto it = targets_.find(target);
    return it != targets_.end() && it->second.paused;
}

void Scheduler::removeTimer(Timer* timer) {
    if (timer->removed) return;
    timer->removed = true;
    garbage_ = true;
}

void Scheduler::removeUpdate(UpdateEntry* entry) {
    if (entry->removed) return;
    entry->removed = true;
    auto it = targets_.find(entry->target);
    if (it != targets_.end() && it->second.update == entry) it->second.update = nullptr;
    garbage_ = true;
}

// Frees removed entries, unless a callback is running: its callable must outlive the call.
void Scheduler::collect() {
    if (updating_ > 0 || !garbage_) return;
    garbage_ = false;
    std::erase_if(updates_, [](UpdateEntry* u) {
        if (!u->removed) return false;
        delete u;
        return true;
    });
    for (auto it = targets_.begin(); it != targets_.end();) {
        std::erase_if(it->second.timers, [](Timer* t) { return t->removed; });
        if (it->second.timers.empty() && !it->second.update) {
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    std::erase_if(timers_, [](Timer* t) {
        if (!t->removed) return false;
        delete t;
        return true;
    });
}

// Returns false once the timer is spent.
bool Scheduler::runTimer(Timer* t, double dt) {
    t->elapsed += dt;
    for (;;) {
        if (t->removed) return false;
        double due = t->fired == 0 && t->delay > 0.0 ? t->delay : t->interval;
        if (t->elapsed + kEpsilon < due) return true;
        // An every-frame timer is called once per frame with the frame's time.
        double passed = due > 0.0 ? due : t->elapsed;
        t->elapsed = due > 0.0 ? t->elapsed - due : 0.0;
        if (t->elapsed < 0.0) t->elapsed = 0.0;
        bool last = t->repeat != kRepeatForever && t->fired >= t->repeat;
        ++t->fired;
        if (last) removeTimer(t);
        t->callback(static_cast<float>(passed));
        if (last) return false;
        if (due <= 0.0) return true;  // at most once per frame when nothing was waited for
        if (t->fired > 0 && t->interval <= 0.0) return true;
    }
}

void Scheduler::update(float dt) {
    double step = static_cast<double>(dt) * timeScale_;
    ++updating_;
    // Snapshots: entries added during this update start on the next one.
    std::vector<UpdateEntry*> updates = updates_;
    for (UpdateEntry* u : updates) {
        if (u->removed || u->record->paused) continue;
        Callback& cb = u->callback;
        cb(static_cast<float>(step));
    }
    std::vector<Timer*> timers = timers_;
    for (Timer* t : timers) {
        if (t->removed || t->record->paused) continue;
        runTimer(t, step);
    }
    --updating_;
    collect();
}

std::optional<double> Scheduler::nextDue() const {
    std::optional<double> soonest;
    for (const Timer* t : timers_) {
        if (t->removed || t->record->paused) continue;
        const double due = t->fired == 0 && t->delay > 0.0 ? t->delay : t->interval;
        if (due <= 0.0) continue;
        const double left = std::max(0.0, due - t->elapsed);
        if (!soonest || left < *soonest) soonest = left;
    }
    return soonest;
}

std::size_t Scheduler::timerCount() const {
    return static_cast<std::size_t>(std::count_if(timers_.begin(), timers_.end(), [](Timer* t) { return !t->removed; }));
}

std::size_t Scheduler::updateCount() const {
    return static_cast<std::size_t>(
        std::count_if(updates_.begin(), updates_.end(), [](UpdateEntry* u) { return !u->removed; }));
}

}  // namespace engine
