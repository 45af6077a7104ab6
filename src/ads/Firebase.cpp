/*
 * Owns the SDK app and the modules built on it, each created on first request. A scheduled update
 * steps whichever modules exist; pause and resume go to the ad module alone.
 */
#include "ads/Firebase.h"

#include <new>

#include "engine/core/director.h"
#include "sdk/app.h"

namespace firebase {

Firebase* Firebase::_instance = nullptr;

Firebase* Firebase::instance() {
    if (!_instance) {
        _instance = new (std::nothrow) Firebase();
        if (_instance) {
            Firebase* self = _instance;
            engine::Director::getInstance()->getScheduler()->scheduleUpdate(
                [self](float dt) { self->update(dt); }, self, 0, false);
        }
    }
    return _instance;
}

void Firebase::destroyInstance() {
    if (!_instance) return;
    // Unlinks the instance first, so a call to instance() during teardown would build a new one.
    Firebase* old = _instance;
    _instance = nullptr;
    old->release();
}

Firebase::Firebase() : _app(sdk::App::create(sdk::AppOptions{}, nullptr, nullptr)) {}

Firebase::~Firebase() {
    if (engine::Director* director = engine::Director::instanceIfAny()) {
        director->getScheduler()->unscheduleUpdate(this);
    }
    // Released here because _app, whose raw pointer the modules were given, is destroyed only
    // after this body ends.
    if (_admob) _admob->release();
    if (_analytics) _analytics->release();
    if (_remoteConfig) _remoteConfig->release();
}

Admob* Firebase::getAdmob() {
    // Unlike the other getters this does not call init(), which needs the caller's unit ids.
    if (!_admob) _admob = new Admob(_app.get());
    return _admob;
}

Analytics* Firebase::getAnalytics() {
    if (!_analytics) {
        _analytics = new Analytics(_app.get());
        _analytics->init();
    }
    return _analytics;
}

RemoteConfig* Firebase::getRemoteConfig() {
    if (!_remoteConfig) {
        _remoteConfig = new RemoteConfig(_app.get());
        _remoteConfig->init();
    }
    return _remoteConfig;
}

void Firebase::update(float dt) {
    if (_remoteConfig) _remoteConfig->update(dt);
    if (_analytics) _analytics->update(dt);
    if (_admob) _admob->update(dt);
}

void Firebase::pause() {
    if (_admob) _admob->pause();
}

void Firebase::resume() {
    if (_admob) _admob->resume();
}

}  // namespace firebase
