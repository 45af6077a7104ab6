#include "engine/core/let_go.h"

#ifndef __EMSCRIPTEN__
#include "engine/core/job_thread.h"
#endif

namespace engine::let_go {

#ifdef __EMSCRIPTEN__
void post(std::function<void()> drop) {
    if (drop) drop();
}

void waitIdle() {}

#else
namespace {

// Never destroyed: memory is still let go while static destructors run.
JobThread& releaser() {
    static auto* r = new JobThread;
    return *r;
}

}  // namespace

void post(std::function<void()> drop) { releaser().post(std::move(drop)); }

void waitIdle() { releaser().waitIdle(); }

#endif

}  // namespace engine::let_go
