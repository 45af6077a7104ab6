/*
 * Asks the application object for its host activity, or answers nullptr without one.
 */
#include "ads/Module.h"

#include "sdk/app.h"

namespace firebase {

void* Module::getRootView() const { return _app ? _app->activity() : nullptr; }

}  // namespace firebase
