// The analytics module: a queue of events that any thread may add to, logged on the main thread
// at most one per frame.
#pragma once

#include <mutex>
#include <string>

#include "ads/AnalyticsEvent.h"
#include "ads/Module.h"

namespace firebase {

class Analytics : public Module {
public:
    static constexpr long long kMinimumSessionMs = 1000;
    static constexpr long long kSessionTimeoutMs = 1800000;

    explicit Analytics(sdk::App* app) : Module(app) {}
    ~Analytics() override;

    void update(float dt) override;
    virtual void init();
    virtual void addEventAppOpen();
    virtual void addEventLogin();
    virtual void addEvent(const std::string& name, const std::string& parameterName, const sdk::Variant& value);
    // Takes ownership. Any thread.
    void addEvent(AnalyticsEvent* event);
    // Hands one event to the SDK; true when it was taken.
    virtual bool logEvent(const AnalyticsEvent& event);

    // Events waiting (any thread).
    int pendingEvents() const;

private:
    mutable std::mutex _mutex;
    AnalyticsEvent* _head = nullptr;
    AnalyticsEvent* _tail = nullptr;
};

}  // namespace firebase
