// The game's service layer over the SDK: the owner of the SDK's application object and of the
// three modules, updated once per frame on the engine's scheduler (priority 0).
//
// The modules are made on first use and live as long as the singleton. analytics() and
// remoteConfig() initialise their module at once; the AdMob module waits for Admob::init.
#pragma once

#include <memory>

#include "ads/Admob.h"
#include "ads/Analytics.h"
#include "ads/RemoteConfig.h"
#include "engine/core/ref.h"

namespace sdk {
class App;
}

namespace firebase {

class Firebase : public engine::Ref {
public:
    static Firebase* instance();
    static void destroyInstance();
    // The singleton if it exists, without creating it.
    static Firebase* instanceIfAny() { return _instance; }

    static Admob* admob() { return instance()->getAdmob(); }
    static Analytics* analytics() { return instance()->getAnalytics(); }
    static RemoteConfig* remoteConfig() { return instance()->getRemoteConfig(); }

    Admob* getAdmob();
    Analytics* getAnalytics();
    RemoteConfig* getRemoteConfig();

    void update(float dt);
    void pause();
    void resume();

    ~Firebase() override;

private:
    Firebase();
    static Firebase* _instance;

    std::unique_ptr<sdk::App> _app;
    Analytics* _analytics = nullptr;
    Admob* _admob = nullptr;
    RemoteConfig* _remoteConfig = nullptr;
};

}  // namespace firebase
