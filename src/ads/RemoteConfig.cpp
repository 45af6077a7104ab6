/*
 * Forwards remote-configuration calls to the client reached through the SDK's application object,
 * checking that object for null each time. fetch() only starts the request and sets a flag;
 * update() then polls the result each frame, activates the values and runs the callback. The
 * numeric getters pass the client's answer through the registered ranges as it is read, so
 * setRanges() takes effect at once and needs no new fetch.
 */
#include "ads/RemoteConfig.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "sdk/app.h"

namespace firebase {

void RemoteConfig::init() {
    if (_app) _initResult = _app->backend().remoteConfig().initialize(*_app);
}

void RemoteConfig::setDefaults(const Defaults& defaults) {
    if (!_app) return;
    std::vector<sdk::remote_config::ConfigKeyValue> list;
    list.reserve(defaults.size());
    for (const auto& [key, value] : defaults) list.push_back({key, value});
    _app->backend().remoteConfig().setDefaults(list);
}

void RemoteConfig::fetch() { fetch(kDefaultCacheExpiration); }

void RemoteConfig::fetch(unsigned long long cacheExpirationSeconds) {
    if (_isFetching || !_app) return;
    _isFetching = true;
    _app->backend().remoteConfig().fetch(cacheExpirationSeconds);
}

void RemoteConfig::update(float) {
    if (!_isFetching || !_app) return;
    sdk::remote_config::RemoteConfigClient& client = _app->backend().remoteConfig();
    sdk::Future<> result = client.fetchLastResult();
    switch (result.status()) {
        case sdk::FutureStatus::Pending: return;
        case sdk::FutureStatus::Complete:
            // Whatever the error: the cached or default values serve, and the game goes on.
            _isFetching = false;
            _isFetched = true;
            // Activation and both flags come before the callback, so it can read the new values
            // and start another fetch.
            client.activateFetched();
            if (FetchedCallback cb = _onFetched) cb(true);
            return;
        case sdk::FutureStatus::Invalid:
            // Nothing is activated here, and _isFetched keeps its earlier value.
            _isFetching = false;
            if (FetchedCallback cb = _onFetched) cb(false);
            return;
    }
}

int RemoteConfig::getInt(const std::string& key, int) {
    if (!_app) return 0;
    const int64_t v = _app->backend().remoteConfig().getLong(key);
    auto range = _ranges.find(key);
    if (range != _ranges.end()) {
        const Range& r = range->second;
        // The bounds are inclusive: with min 1, max 10 and fallback 5, a value of 10 stays and 42
        // reads as 5.
        if (!(static_cast<double>(v) >= r.min && static_cast<double>(v) <= r.max)) return static_cast<int>(r.fallback);
        return static_cast<int>(v);
    }
    // Without a range the value saturates instead of wrapping: 3000000000 reads as 2147483647.
    return static_cast<int>(std::clamp<int64_t>(v, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool RemoteConfig::getBoolean(const std::string& key, bool) {
    return _app ? _app->backend().remoteConfig().getBoolean(key) : false;
}

float RemoteConfig::getFloat(const std::string& key, float) { return static_cast<float>(getDouble(key)); }

double RemoteConfig::getDouble(const std::string& key, double) {
    if (!_app) return 0.0;
    const double v = _app->backend().remoteConfig().getDouble(key);
    auto range = _ranges.find(key);
    // Written as a negation so that NaN, which fails both comparisons, takes the fallback.
    if (range != _ranges.end() && !(v >= range->second.min && v <= range->second.max)) return range->second.fallback;
    return v;
}

std::string RemoteConfig::getString(const std::string& key, const std::string&) {
    return _app ? _app->backend().remoteConfig().getString(key) : std::string();
}

bool RemoteConfig::isFetched() { return _isFetched; }

}  // namespace firebase
