// Letting go of large things off the frame: freeing a picture's pixels or a song's decoded notes
// gives their pages back to the system (unmapped, or trimmed from a heap), a millisecond or two
// the frame that drops them need not wait. What is handed over here is destroyed on a thread of
// its own, at a lower priority, in the order handed over.
//
// Only for things whose destruction is safe on any thread: plain memory, or objects whose
// destructor takes its own locks. Never scene nodes or anything the main thread still reads.
// Process-wide; a browser page (no threads) destroys at once.
#pragma once

#include <functional>
#include <memory>
#include <utility>

namespace engine::let_go {

// Runs `drop` on the let-go thread (at once where there is none, or it cannot be started).
void post(std::function<void()> drop);

// Hands over a reference: if it is the last, what it holds is destroyed on the let-go thread.
template <class T>
void later(std::shared_ptr<T> held) {
    if (!held) return;
    post([held = std::move(held)]() mutable { held.reset(); });
}

// Hands over a container's storage; the container is left empty.
template <class Container>
void storageOf(Container& c) {
    later(std::make_shared<Container>(std::move(c)));
    c = Container();
}

// Returns once everything handed over before the call is destroyed.
void waitIdle();

}  // namespace engine::let_go
