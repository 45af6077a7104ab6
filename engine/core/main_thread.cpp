#include "engine/core/main_thread.h"

#include <deque>
#include <mutex>

namespace engine::main_thread {

namespace {

std::mutex g_mutex;
std::deque<std::function<void()>> g_queue;

}  // namespace

void post(std::function<void()> task) {
    if (!task) return;
    std::lock_guard<std::mutex> lock(g_mutex);
    g_queue.push_back(std::move(task));
}

int drain() {
    // Take the batch out first: the tasks run without the lock held, so they (and other threads)
    // can post freely, and what they post waits for the next frame.
    std::deque<std::function<void()>> batch;
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        batch.swap(g_queue);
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
            std::lock_guard<std::mutex> lock(g_mutex);
            for (auto it = batch.rbegin(); it != batch.rend(); ++it) g_queue.push_front(std::move(*it));
            throw;
        }
        ++ran;
    }
    return ran;
}

int pending() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return static_cast<int>(g_queue.size());
}

}  // namespace engine::main_thread
