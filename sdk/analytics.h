// The analytics client: named events with typed parameters.
#pragma once

#include <string>
#include <vector>

#include "sdk/variant.h"

namespace sdk {
class App;
}

namespace sdk::analytics {

struct Parameter {
    std::string name;
    Variant value;  // Integer, Double or String; other kinds are dropped by the client
};

class AnalyticsClient {
public:
    virtual ~AnalyticsClient() = default;
    virtual void initialize(const App& app) = 0;
    virtual void setMinimumSessionDuration(long long milliseconds) = 0;
    virtual void setSessionTimeoutDuration(long long milliseconds) = 0;
    virtual void logEvent(const std::string& name) = 0;
    virtual void logEvent(const std::string& name, const std::vector<Parameter>& parameters) = 0;
};

}  // namespace sdk::analytics
