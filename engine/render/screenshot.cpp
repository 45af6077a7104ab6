/*
 * Rasterises the director's current draw list with the current renderer and saves the result as a
 * PNG; the callback overload runs that same capture synchronously.
 */
#include "engine/render/screenshot.h"

#include <SDL.h>

#include "engine/core/director.h"
#include "engine/render/renderer.h"

namespace engine {

bool captureScreen(const std::string& path) {
    Renderer* renderer = Renderer::getCurrent();
    if (!renderer) {
        SDL_SetError("captureScreen: no current renderer");
        return false;
    }
    Director* director = Director::getInstance();
    Image frame = renderer->capture(director->drawList(), director->getClearColor());
    return !frame.empty() && frame.savePNG(path);
}

void captureScreen(const std::function<void(bool, const std::string&)>& done, const std::string& path) {
    bool ok = captureScreen(path);
    // An empty callback is skipped, yet the file is still written.
    if (done) done(ok, path);
}

}  // namespace engine
