#include "engine/core/writer_thread.h"

#include <deque>

#include "engine/core/job_thread.h"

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

// Never destroyed: a job may still be finishing while static destructors run.
JobThread& writer() {
    static auto* w = new JobThread;
    return *w;
}

}  // namespace

void post(std::function<void()> job) { writer().post(std::move(job)); }

void waitIdle() { writer().waitIdle(); }

bool busy() { return writer().busy(); }

#endif

}  // namespace engine::writer_thread
