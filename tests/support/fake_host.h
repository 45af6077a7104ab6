// A host bridge for tests: the rewarded-video network's readiness is set by the test, and every
// call into the host is counted.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/HostBridge.h"

namespace test_support {

class FakeHost : public HostBridge {
public:
    // Installs a new fake as the game's HostBridge and returns it (owned by the installation).
    static FakeHost* install() {
        auto host = std::make_unique<FakeHost>();
        FakeHost* raw = host.get();
        HostBridge::install(std::move(host));
        return raw;
    }

    void updateConsentStatus() override { ++consentQueries; }
    void showConsentForm() override { ++formsShown; }
    void initializeAds(const std::string& gameId) override { initializedWith.push_back(gameId); }
    bool isAdReady(const std::string& placementId) override {
        ++readyQueries;
        auto it = ready.find(placementId);
        return it != ready.end() && it->second;
    }
    void showAds(const std::string& placementId) override { shown.push_back(placementId); }

    std::map<std::string, bool> ready;
    int readyQueries = 0;
    int consentQueries = 0;
    int formsShown = 0;
    std::vector<std::string> initializedWith;
    std::vector<std::string> shown;
};

}  // namespace test_support
