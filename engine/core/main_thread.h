// Work posted from any thread to run on the main thread: a thread-safe queue that the frame loop
// drains once per frame, before the scene updates.
#pragma once

#include <functional>

namespace engine {

namespace main_thread {
// Thread-safe. The task runs on the main thread during the next drain.
void post(std::function<void()> task);
// Runs every task posted before the call (tasks they post wait for the next drain).
// Returns how many ran. Called by the frame loop; tests may call it directly.
int drain();
// Number of tasks waiting.
int pending();
// Called by post() after each task is queued, from the posting thread: a frame loop asleep until
// its next frame (a still window waits longer) wakes for the task. Null: nothing is called.
void setWake(void (*wake)());
}  // namespace main_thread

}  // namespace engine
