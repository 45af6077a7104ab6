// The one headless stage the scene tests, the end-to-end tests and the benchmarks stand the game
// on: dummy audio, the repository's resources, a writable folder of the stage's own that is
// removed afterwards, and an offscreen renderer at the game's design resolution.
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/core/director.h"
#include "engine/core/files.h"
#include "engine/core/view.h"
#include "engine/render/renderer.h"

namespace test_support::stage {

// A scratch folder for the whole process (fixtures shared by a suite, the benchmarks), removed
// with everything in it when the process exits. The path itself is never destroyed: the removal
// runs among the static destructors.
inline const std::string& processScratch() {
    static const std::string* dir = [] {
        const char* tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/pellaro-stage-XXXXXX";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        auto* made = new std::string(mkdtemp(buf.data()) ? buf.data() : "/tmp");
        if (*made != "/tmp") {
            std::atexit([] {
                std::error_code ec;
                std::filesystem::remove_all(processScratch(), ec);
            });
        }
        return made;
    }();
    return *dir;
}

// Dummy audio, the repository's resources (found through `searchPaths` when given) and `writable`
// as the writable folder.
inline void prepare(const std::string& writable, const std::vector<std::string>& searchPaths = {}) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(PELLARO_RESOURCES_DIR);
    if (!searchPaths.empty()) files->setSearchPaths(searchPaths);
    files->setWritablePath(writable);
}

// An offscreen renderer of `width` x `height` pixels, made current so pictures become textures.
// With a view name, a view of that frame at the game's design resolution (1080 x 1920, fixed
// width) goes to the director too. Null when no renderer could be made.
inline std::unique_ptr<engine::Renderer> offscreen(int width, int height, const char* viewName = nullptr) {
    std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(width, height);
    if (!renderer) return nullptr;
    renderer->makeCurrent();
    if (viewName) {
        engine::View* view = engine::View::create(viewName);
        view->setFrameSize(static_cast<float>(width), static_cast<float>(height));
        view->setDesignResolutionSize(1080.f, 1920.f, engine::ResolutionPolicy::FixedWidth);
        engine::Director::getInstance()->setView(view);
    }
    return renderer;
}

}  // namespace test_support::stage
