#include "engine/core/input_time.h"

namespace engine::input_time {

namespace {
int64_t g_current = 0;
}

int64_t current() { return g_current; }

Scope::Scope(int64_t stampNs) : previous_(g_current) { g_current = stampNs; }

Scope::~Scope() { g_current = previous_; }

}  // namespace engine::input_time
