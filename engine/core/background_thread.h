// Threads that work for later frames (decoding, writing files, giving memory back) yield to the
// main thread: on a machine with few cores a decode that shared a core with the main thread at
// the same priority held a frame a whole time slice. Called once by the thread itself; does
// nothing where per-thread priorities are not available.
#pragma once

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdint>
#endif

namespace engine {

inline void lowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Nice 10, as a batch thread (it never preempts a running thread when it wakes), and in
    // short turns: once the scheduler gives such a thread a core the main thread was waiting
    // for, it runs a whole time slice (1.5 to 3 ms) unless the kernel lets it ask for less, as
    // Linux does since 6.12 (the field is ignored before). It still gets its fair share, so it
    // does not starve on a busy machine.
    struct {
        uint32_t size;
        uint32_t policy;
        uint64_t flags;
        int32_t nice;
        uint32_t priority;
        uint64_t runtime;
        uint64_t deadline;
        uint64_t period;
    } attr{};
    attr.size = sizeof attr;
    attr.policy = SCHED_BATCH;
    attr.nice = 10;
    attr.runtime = 200 * 1000;  // ns: the turn it asks for
    if (syscall(SYS_sched_setattr, 0, &attr, 0) == 0) return;
    // Without sched_setattr: the nice value alone (on Linux it belongs to the thread).
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace engine
