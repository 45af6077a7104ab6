// The two callback types of the whole ad layer. Both run on the main thread.
#pragma once

#include <functional>
#include <string>

// An interstitial was closed.
using InterstitialCloseCallback = std::function<void()>;
// A rewarded video ended: whether it rewards, the amount, and the reward type (or the network's
// name).
using VideoCallback = std::function<void(bool rewarded, float amount, const std::string& type)>;
