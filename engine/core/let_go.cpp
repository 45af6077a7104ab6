#include "engine/core/let_go.h"

#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

#include "engine/core/background_thread.h"

namespace engine::let_go {

#ifdef __EMSCRIPTEN__
void post(std::function<void()> drop) {
    if (drop) drop();
}

void waitIdle() {}

#else
namespace {

struct Releaser {
    std::mutex mutex;
    std::condition_variable wake;  // something was handed over
    std::condition_variable idle;  // all handed over so far is gone
    std::vector<std::function<void()>> queue;
    bool running = false;  // a batch is being destroyed
    bool started = false;
    pid_t owner = 0;

    void loop() {
        lowerThisThreadsPriority();
        std::vector<std::function<void()>> batch;
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !queue.empty(); });
            batch.swap(queue);
            running = true;
            lock.unlock();
            for (auto& drop : batch) drop();
            batch.clear();
            lock.lock();
            running = false;
            if (queue.empty()) idle.notify_all();
        }
    }
};

// Never destroyed: memory is still let go while static destructors run, and the thread is left
// blocked at exit rather than joined from a destructor. A forked child (whose copy of the
// parent's state has no thread behind it) makes one of its own.
Releaser* g_releaser = nullptr;
std::mutex g_create;

Releaser* releaser() {
    std::lock_guard<std::mutex> guard(g_create);
    if (!g_releaser || g_releaser->owner != ::getpid()) {
        auto* r = new Releaser;
        r->owner = ::getpid();
        try {
            std::thread([r] { r->loop(); }).detach();
            r->started = true;
        } catch (...) {
        }
        g_releaser = r;
    }
    return g_releaser;
}

}  // namespace

void post(std::function<void()> drop) {
    if (!drop) return;
    Releaser* r = releaser();
    if (!r->started) {
        drop();
        return;
    }
    {
        std::lock_guard<std::mutex> guard(r->mutex);
        r->queue.push_back(std::move(drop));
    }
    r->wake.notify_one();
}

void waitIdle() {
    Releaser* r;
    {
        std::lock_guard<std::mutex> guard(g_create);
        r = g_releaser;
    }
    if (!r || r->owner != ::getpid() || !r->started) return;
    std::unique_lock<std::mutex> lock(r->mutex);
    r->idle.wait(lock, [r] { return r->queue.empty() && !r->running; });
}

#endif

}  // namespace engine::let_go
