// The headless stage the game's benchmarks run on: dummy audio, the repository's resources, a
// scratch writable directory, and an offscreen renderer so pictures become textures (frames build
// draw lists but are never rasterised).
#pragma once

#include <stdlib.h>

#include <memory>
#include <string>

#include "engine/core/files.h"
#include "engine/render/renderer.h"

namespace bench_stage {

inline const std::string& scratchDir() {
    static std::string dir = [] {
        char tmpl[] = "/tmp/pellaro-bench-XXXXXX";
        return std::string(mkdtemp(tmpl) ? tmpl : "/tmp");
    }();
    return dir;
}

inline void prepare() {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::FileUtils::getInstance()->setResourceRoot(PELLARO_RESOURCES_DIR);
    engine::FileUtils::getInstance()->setWritablePath(scratchDir());
    static std::unique_ptr<engine::Renderer> renderer = engine::Renderer::createOffscreen(540, 960);
    if (renderer) renderer->makeCurrent();
}

}  // namespace bench_stage
