/*
 * Keeps analytics events in a linked first-in, first-out queue and feeds them to the SDK from
 * update(). Producers append at the tail and update() takes from the head, both under one mutex.
 * Head and tail are both null when the queue is empty.
 */
#include "ads/Analytics.h"

#include <vector>

#include "sdk/app.h"

namespace firebase {

Analytics::~Analytics() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Events still waiting are freed without being logged.
    while (_head) {
        AnalyticsEvent* next = _head->next();
        delete _head;
        _head = next;
    }
    _tail = nullptr;
}

void Analytics::init() {
    if (!_app) return;
    sdk::analytics::AnalyticsClient& client = _app->backend().analytics();
    client.initialize(*_app);
    client.setMinimumSessionDuration(kMinimumSessionMs);
    client.setSessionTimeoutDuration(kSessionTimeoutMs);
}

void Analytics::addEvent(AnalyticsEvent* event) {
    if (!event) return;
    // Drops any old link so the event ends the list; it must not already be queued, or whatever
    // follows it would be cut off.
    event->next(nullptr);
    std::lock_guard<std::mutex> lock(_mutex);
    if (_tail) _tail->next(event);
    else _head = event;
    _tail = event;
}

void Analytics::addEventAppOpen() { addEvent(new AnalyticsEvent("app_open")); }

void Analytics::addEventLogin() { addEvent(new AnalyticsEvent("login")); }

void Analytics::addEvent(const std::string& name, const std::string& parameterName, const sdk::Variant& value) {
    auto* event = new AnalyticsEvent(name);
    event->addParameter(parameterName, value);
    addEvent(event);
}

bool Analytics::logEvent(const AnalyticsEvent& event) {
    // Reports the event as taken, so without an app the queue drains instead of growing.
    if (!_app) return true;
    std::vector<sdk::analytics::Parameter> parameters;
    for (const auto& [name, value] : event.parameters()) {
        using K = sdk::Variant::Kind;
        // Narrower numbers are widened to 64-bit integer or double; a parameter of another kind is
        // dropped, but its event is still sent.
        switch (value.kind()) {
            case K::Byte:
            case K::Integer:
            case K::Unsigned: parameters.push_back({name, sdk::Variant::integer(value.asInt64())}); break;
            case K::Float:
            case K::Double: parameters.push_back({name, sdk::Variant::real(value.asDouble())}); break;
            case K::Boolean: parameters.push_back({name, sdk::Variant::boolean(value.asBool())}); break;
            case K::String: parameters.push_back({name, value}); break;
            default: break;  // no SDK counterpart
        }
    }
    sdk::analytics::AnalyticsClient& client = _app->backend().analytics();
    if (parameters.empty()) client.logEvent(event.name());
    else client.logEvent(event.name(), parameters);
    return true;
}

void Analytics::update(float) {
    std::lock_guard<std::mutex> lock(_mutex);
    if (!_head) return;
    // Runs with the mutex held, so logEvent() must not call addEvent() or pendingEvents(). A false
    // result leaves the event at the head for the next frame.
    if (logEvent(*_head)) {
        AnalyticsEvent* done = _head;
        _head = done->next();
        // Otherwise the next addEvent() would link through a deleted event.
        if (!_head) _tail = nullptr;
        delete done;
    }
}

int Analytics::pendingEvents() const {
    std::lock_guard<std::mutex> lock(_mutex);
    int n = 0;
    for (AnalyticsEvent* e = _head; e; e = e->next()) ++n;
    return n;
}

}  // namespace firebase
