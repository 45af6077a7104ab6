// The writer thread: file work that must not hold up a frame (a profile save's fsyncs, a copy of
// the catalogue) runs here, one job at a time in the order posted, so jobs that depend on each
// other's order on disk keep it. Jobs must not touch scene state; what they find out goes back
// to the main thread through main_thread::post or state of their own.
//
// Process-wide. A process forked from one whose writer had started gets a writer of its own on
// first use (the parent's thread does not exist there).
#pragma once

#include <functional>

namespace engine::writer_thread {

// Queues a job; starts the thread on first use.
void post(std::function<void()> job);

// Returns once every job posted before the call has finished.
void waitIdle();

// True while a posted job has not finished.
bool busy();

}  // namespace engine::writer_thread
