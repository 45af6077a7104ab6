// The remote-configuration module: typed defaults, one fetch at a time, and typed getters that
// answer the activated fetched value, else the registered default.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "ads/Module.h"
#include "sdk/remote_config.h"
#include "sdk/variant.h"

namespace firebase {

class RemoteConfig : public Module {
public:
    using Defaults = std::map<std::string, sdk::Variant>;
    using FetchedCallback = std::function<void(bool success)>;
    // A numeric value outside [min, max], or not finite, reads as `fallback`.
    struct Range {
        double min = 0, max = 0, fallback = 0;
    };
    using Ranges = std::map<std::string, Range>;
    static constexpr unsigned long long kDefaultCacheExpiration = 86400;

    explicit RemoteConfig(sdk::App* app) : Module(app) {}

    void update(float dt) override;
    virtual void init();
    virtual void setDefaults(const Defaults& defaults);
    void setRanges(Ranges ranges) { _ranges = std::move(ranges); }
    virtual void fetch();
    // A call while a fetch is running does nothing.
    virtual void fetch(unsigned long long cacheExpirationSeconds);
    // The fallbacks are not used: the registered default answers for a missing value.
    virtual int getInt(const std::string& key, int fallback = 0);
    virtual bool getBoolean(const std::string& key, bool fallback = false);
    virtual float getFloat(const std::string& key, float fallback = 0.f);
    virtual double getDouble(const std::string& key, double fallback = 0.0);
    virtual std::string getString(const std::string& key, const std::string& fallback = "");
    virtual bool isFetched();

    void setOnFetchedCallback(FetchedCallback callback) { _onFetched = std::move(callback); }
    bool isFetching() const { return _isFetching; }

private:
    sdk::remote_config::InitResult _initResult = sdk::remote_config::kInitFailedMissingDependency;
    FetchedCallback _onFetched;
    Ranges _ranges;
    bool _isFetching = false;
    bool _isFetched = false;
};

}  // namespace firebase
