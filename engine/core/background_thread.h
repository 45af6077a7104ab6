// Threads that work for later frames (decoding, writing files, giving memory back) yield to the
// main thread: on a machine with few cores a decode that shared a core with the main thread at
// the same priority held a frame a whole time slice. Called once by the thread itself; does
// nothing where per-thread priorities are not available.
#pragma once

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace engine {

inline void lowerThisThreadsPriority() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // On Linux a nice value belongs to the thread (its task id), not the whole process.
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 10);
#endif
}

}  // namespace engine
