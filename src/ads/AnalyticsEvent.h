// One queued analytics event: a name and typed parameters. Queued events are linked through
// next(); the queue owns them, an event does not own its successor.
#pragma once

#include <string>
#include <unordered_map>

#include "sdk/variant.h"

namespace firebase {

class AnalyticsEvent {
public:
    explicit AnalyticsEvent(std::string name = {}) : _name(std::move(name)) {}
    virtual ~AnalyticsEvent() = default;

    void addParameter(const std::string& name, const sdk::Variant& value) { _parameters[name] = value; }
    const std::string& name() const { return _name; }
    const std::unordered_map<std::string, sdk::Variant>& parameters() const { return _parameters; }
    AnalyticsEvent* next() const { return _next; }
    void next(AnalyticsEvent* event) { _next = event; }

private:
    std::string _name;
    std::unordered_map<std::string, sdk::Variant> _parameters;
    AnalyticsEvent* _next = nullptr;
};

}  // namespace firebase
