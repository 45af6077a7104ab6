// The device id mixed into the profile digest, until the host bridge provides one: a random id
// made on first use and kept in the engine's key-value store. It lives beside the digest, so the
// store being cleared loses both together and a stored file is never checked against a new id
// while its digest survives.
#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "engine/core/store.h"
#include "profile/UserProfile.h"

namespace {
constexpr const char* kDeviceIdKey = "UserProfileDeviceId";

std::string makeDeviceId() {
    uint64_t parts[2];
    try {
        std::random_device rd;
        parts[0] = (uint64_t(rd()) << 32) | rd();
        parts[1] = (uint64_t(rd()) << 32) | rd();
    } catch (...) {
        // No entropy source: the clock still tells installs apart well enough for this purpose.
        std::seed_seq seq{uint64_t(std::chrono::system_clock::now().time_since_epoch().count()),
                          uint64_t(std::chrono::steady_clock::now().time_since_epoch().count())};
        std::mt19937_64 gen(seq);
        parts[0] = gen();
        parts[1] = gen();
    }
    static constexpr char hex[] = "0123456789abcdef";
    std::string id;
    for (uint64_t p : parts) {
        for (int shift = 60; shift >= 0; shift -= 4) id += hex[(p >> shift) & 0xf];
    }
    return id;
}
}  // namespace

std::string profileDeviceId() {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    std::string id = store->getStringForKey(kDeviceIdKey);
    if (id.empty()) {
        id = makeDeviceId();
        store->setStringForKey(kDeviceIdKey, id);
    }
    return id;
}
