// One thread that runs the jobs posted to it, one at a time in the order posted, at the
// background threads' priority (background_thread.h). It starts with the first job and is kept:
// it is never joined, and is left blocked at exit, so a job may still finish while static
// destructors run (what a job touches must outlive it). A process forked from one whose thread
// had started gets a thread of its own on its first job (the parent's does not exist there).
//
// Where no thread can be had (the system refuses one) a job runs as it is posted. Jobs must not
// touch scene state. Thread-safe.
#pragma once

#include <functional>
#include <mutex>

namespace engine {

class JobThread {
public:
    void post(std::function<void()> job);
    // Returns once every job posted before the call has finished.
    void waitIdle();
    // True while a posted job has not finished.
    bool busy();

private:
    struct State;
    State* current();   // this process's, made on first use
    State* existing();  // this process's, or null
    std::mutex create_;
    State* state_ = nullptr;
};

}  // namespace engine
