// The services file and the remote values: any bytes as the desktop services file (both of its
// readers), and the remote values it holds fetched by the game's remote configuration, with the
// game's defaults and ranges, and read back through every getter.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "ads/Firebase.h"
#include "ads/RemoteConfig.h"
#include "host/desktop/ServicesConfig.h"
#include "sdk/desktop/desktop_backend.h"
#include "sdk/testing/fake_backend.h"
#include "startup/StartServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string error;
    desktop::ServicesConfig host;
    (void)desktop::parseServicesConfig(text, host, error);
    sdk::desktop::DesktopConfig config;
    if (!sdk::desktop::parseDesktopConfig(text, config, error)) return 0;

    sdk::testing::FakeBackend* fake = sdk::testing::FakeBackend::install();
    firebase::Firebase::destroyInstance();
    firebase::Firebase::instance();
    for (const auto& [key, value] : config.remoteConfig.values) {
        fake->serverValues[key] = value;
        (void)value.asInt64();
        (void)value.asDouble();
        (void)value.asBool();
        (void)value.asString();
    }
    firebase::RemoteConfig* remote = firebase::Firebase::remoteConfig();
    remote->setDefaults(remoteConfigDefaults());
    const firebase::RemoteConfig::Ranges ranges = remoteConfigRanges();
    remote->setRanges(ranges);
    remote->fetch();
    firebase::Firebase::instance()->update(0.25f);

    // Whatever the server said, a ranged value reads inside its range.
    for (const auto& [key, range] : ranges) {
        const double d = remote->getDouble(key);
        const int i = remote->getInt(key);
        if (!(d >= range.min && d <= range.max)) __builtin_trap();
        if (!(i >= range.min && i <= range.max)) __builtin_trap();
        (void)remote->getFloat(key);
    }
    for (const auto& [key, value] : config.remoteConfig.values) {
        (void)remote->getInt(key);
        (void)remote->getDouble(key);
        (void)remote->getBoolean(key);
        (void)remote->getString(key);
    }
    firebase::Firebase::destroyInstance();
    sdk::Backend::install(nullptr);
    return 0;
}
