// The headless stage the game's benchmarks run on: dummy audio, the repository's resources, a
// scratch writable directory, and an offscreen renderer so pictures become textures (frames build
// draw lists but are never rasterised).
#pragma once

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <system_error>

#include "engine/core/files.h"
#include "engine/render/renderer.h"

namespace bench_stage {

// A scratch folder of this run, removed when the process exits. The path is never destroyed: the
// removal runs among the static destructors.
inline const std::string& scratchDir() {
    static const std::string* dir = [] {
        char tmpl[] = "/tmp/pellaro-bench-XXXXXX";
        if (!mkdtemp(tmpl)) return new std::string("/tmp");
        auto* made = new std::string(tmpl);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
        return made;
    }();
    return *dir;
}

inline void prepare() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils::getInstance()->setResourceRoot(PELLARO_RESOURCES_DIR);
    engine::FileUtils::getInstance()->setWritablePath(scratchDir());
    static std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(540, 960);
    if (renderer) renderer->makeCurrent();
}

}  // namespace bench_stage
