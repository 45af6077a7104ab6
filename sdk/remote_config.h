// The remote-configuration client: typed defaults, a fetch with a cache expiry, activation of the
// fetched values, and typed getters (activated value, else default, else the type's zero).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "sdk/future.h"
#include "sdk/variant.h"

namespace sdk {
class App;
}

namespace sdk::remote_config {

enum InitResult { kInitSuccess = 0, kInitFailedMissingDependency = 1 };

// Error codes of a complete fetch.
enum FetchError { kFetchSuccess = 0, kFetchFailure = 1, kFetchThrottled = 2 };

struct ConfigKeyValue {
    std::string key;
    Variant value;
};

class RemoteConfigClient {
public:
    virtual ~RemoteConfigClient() = default;
    virtual InitResult initialize(const App& app) = 0;
    virtual void setDefaults(const std::vector<ConfigKeyValue>& defaults) = 0;
    virtual Future<> fetch(uint64_t cacheExpirationSeconds) = 0;
    virtual Future<> fetchLastResult() const = 0;
    // Makes the last fetched values current; false when there was nothing new.
    virtual bool activateFetched() = 0;
    // What a key holds: its activated value, else its default, else an empty Variant.
    virtual Variant getValue(const std::string& key) const = 0;
    int64_t getLong(const std::string& key) const { return getValue(key).asInt64(); }
    double getDouble(const std::string& key) const { return getValue(key).asDouble(); }
    bool getBoolean(const std::string& key) const { return getValue(key).asBool(); }
    std::string getString(const std::string& key) const { return getValue(key).asString(); }
};

}  // namespace sdk::remote_config
