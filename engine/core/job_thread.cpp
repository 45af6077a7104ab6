#include "engine/core/job_thread.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <thread>

#include "engine/core/background_thread.h"

namespace engine {

struct JobThread::State {
    std::mutex mutex;
    std::condition_variable wake;  // a job arrived
    std::condition_variable idle;  // the queue ran empty
    std::deque<std::function<void()>> jobs;
    bool running = false;  // a job is being run
    bool started = false;
    pid_t owner = 0;

    void loop() {
        lowerThisThreadsPriority();
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !jobs.empty(); });
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            job = nullptr;  // what it held goes here, off the caller's thread
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

JobThread::State* JobThread::current() {
    std::lock_guard<std::mutex> guard(create_);
    if (!state_ || state_->owner != ::getpid()) {
        // Never destroyed: its thread runs to the process's end. A forked child's copy of the
        // parent's state (no thread behind it) is left alone.
        auto* s = new State;
        s->owner = ::getpid();
        try {
            std::thread([s] { s->loop(); }).detach();
            s->started = true;
        } catch (...) {
        }
        state_ = s;
    }
    return state_;
}

JobThread::State* JobThread::existing() {
    std::lock_guard<std::mutex> guard(create_);
    return state_ && state_->owner == ::getpid() && state_->started ? state_ : nullptr;
}

void JobThread::post(std::function<void()> job) {
    if (!job) return;
    State* s = current();
    if (!s->started) {
        job();
        return;
    }
    {
        std::lock_guard<std::mutex> lock(s->mutex);
        s->jobs.push_back(std::move(job));
    }
    s->wake.notify_one();
}

void JobThread::waitIdle() {
    State* s = existing();
    if (!s) return;
    std::unique_lock<std::mutex> lock(s->mutex);
    s->idle.wait(lock, [s] { return s->jobs.empty() && !s->running; });
}

bool JobThread::busy() {
    State* s = existing();
    if (!s) return false;
    std::lock_guard<std::mutex> lock(s->mutex);
    return !s->jobs.empty() || s->running;
}

}  // namespace engine
