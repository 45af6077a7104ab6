// Screen capture: rasterises the director's last frame with the current renderer
// (Renderer::makeCurrent) and writes it as a PNG. Works the same in a window and headless, where
// frames are otherwise never rasterised.
#pragma once

#include <functional>
#include <string>

namespace engine {

// False when no renderer is current or the file cannot be written (reason in SDL_GetError()).
bool captureScreen(const std::string& path);
// The same, reporting to `done` (succeeded, path) before it returns.
void captureScreen(const std::function<void(bool, const std::string&)>& done, const std::string& path);

}  // namespace engine
