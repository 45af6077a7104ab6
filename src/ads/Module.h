// The base of the three service modules: each holds the SDK's application object and is updated
// once per frame by firebase::Firebase.
#pragma once

#include "engine/core/ref.h"

namespace sdk {
class App;
}

namespace firebase {

class Module : public engine::Ref {
public:
    explicit Module(sdk::App* app) : _app(app) {}
    ~Module() override = default;

    virtual void update(float dt) { (void)dt; }

    // The host activity the SDK places its ad views in (nullptr on the desktop).
    void* getRootView() const;

protected:
    sdk::App* _app;
};

}  // namespace firebase
