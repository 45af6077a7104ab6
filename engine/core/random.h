// The engine's random source: one seedable generator for the whole game (--seed N), so headless
// runs are repeatable.
#pragma once

#include <cstdint>

namespace engine {

namespace random {
void seed(uint64_t s);
// Uniform integer in [min, max] (inclusive); min when max < min.
int uniformInt(int min, int max);
// Uniform float in [min, max).
float uniformFloat(float min, float max);
// Uniform float in [0, 1).
float random01();
}  // namespace random

}  // namespace engine
