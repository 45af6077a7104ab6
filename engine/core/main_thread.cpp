#include "engine/core/main_thread.h"

#include <atomic>
#include <deque>
#include <mutex>

namespace engine::main_thread {

namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> tasks;
};

// Never destroyed: a worker thread still finishing a job while the process exits (a sound decoded
// for a preload nobody waited for) posts its report after the static destructors have run.
Queue& queue() {
    static Queue* q = new Queue;
    return *q;
}

std::atomic<void (*)()> g_wake{nullptr};

}  // namespace

void post(std::function<void()> task) {
    if (!task) return;
    Queue& q = queue();
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        q.tasks.push_back(std::move(task));
    }
    if (void (*wake)() = g_wake.load(std::memory_order_acquire)) wake();
}

void setWake(void (*wake)()) { g_wake.store(wake, std::memory_order_release); }

int drain() {
    // Take the batch out first: the tasks run without the lock held, so they (and other threads)
    // can post freely, and what they post waits for the next frame.
    Queue& q = queue();
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.tasks);
    }
    int ran = 0;
    while (!batch.empty()) {
        std::function<void()> task = std::move(batch.front());
        batch.pop_front();
        try {
            task();
        } catch (...) {
            // Keep the rest of the batch ahead of anything posted meanwhile, then let the
            // exception reach the caller.
            std::lock_guard<std::mutex> lock(q.mutex);
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) q.tasks.push_front(std::move(*it));
            throw;
        }
        ++ran;
    }
    return ran;
}

int pending() {
    Queue& q = queue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return static_cast<int>(q.tasks.size());
}

}  // namespace engine::main_thread
