#include "engine/core/writer_thread.h"

#include <unistd.h>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "engine/core/background_thread.h"

namespace engine::writer_thread {

#ifdef __EMSCRIPTEN__
// A browser page has one thread: a job runs as it is posted (the files are in memory; the copy
// to IndexedDB that follows a write is the page's, and does not hold the frame up). A job posted
// by a running job waits for it, as on the thread.
namespace {
std::deque<std::function<void()>> g_jobs;
bool g_running = false;
}  // namespace

void post(std::function<void()> job) {
    g_jobs.push_back(std::move(job));
    if (g_running) return;
    g_running = true;
    while (!g_jobs.empty()) {
        std::function<void()> next = std::move(g_jobs.front());
        g_jobs.pop_front();
        next();
    }
    g_running = false;
}

void waitIdle() {}

bool busy() { return g_running; }

#else
namespace {

struct Writer {
    std::mutex mutex;
    std::condition_variable wake;   // a job arrived
    std::condition_variable idle;   // the queue ran empty
    std::deque<std::function<void()>> jobs;
    bool running = false;           // a job is being run
    std::thread thread;
    pid_t owner = 0;

    void loop() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return !jobs.empty(); });
            std::function<void()> job = std::move(jobs.front());
            jobs.pop_front();
            running = true;
            lock.unlock();
            job();
            lock.lock();
            running = false;
            if (jobs.empty()) idle.notify_all();
        }
    }
};

// Never destroyed: a job may still be finishing while static destructors run, and the thread is
// left blocked at exit rather than joined from a destructor.
Writer* g_writer = nullptr;

Writer& writer() {
    if (!g_writer || g_writer->owner != ::getpid()) {
        // First use, or a forked child holding a copy of its parent's writer (whose thread and
        // lock state are not its own): a fresh writer; the copy is left alone.
        g_writer = new Writer;
        g_writer->owner = ::getpid();
        g_writer->thread = std::thread([w = g_writer] {
            lowerThisThreadsPriority();
            w->loop();
        });
        g_writer->thread.detach();
    }
    return *g_writer;
}

}  // namespace

void post(std::function<void()> job) {
    Writer& w = writer();
    {
        std::lock_guard<std::mutex> lock(w.mutex);
        w.jobs.push_back(std::move(job));
    }
    w.wake.notify_one();
}

void waitIdle() {
    if (!g_writer || g_writer->owner != ::getpid()) return;
    Writer& w = *g_writer;
    std::unique_lock<std::mutex> lock(w.mutex);
    w.idle.wait(lock, [&w] { return w.jobs.empty() && !w.running; });
}

bool busy() {
    if (!g_writer || g_writer->owner != ::getpid()) return false;
    std::lock_guard<std::mutex> lock(g_writer->mutex);
    return !g_writer->jobs.empty() || g_writer->running;
}

#endif

}  // namespace engine::writer_thread
