// The window's renderer choice: which device nodes mean GL could render on a graphics processor,
// and where the choice stays SDL's.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include <unistd.h>

#include "engine/render/window_renderer_choice.h"
#include "support/scratch_dir.h"

namespace {

namespace wr = engine::window_renderer;

// Builds a make-believe device folder for each case and passes it to hasGpuNode. The nodes are
// plain empty files, so the answer rests on their names and on whether they can be opened.
TEST(WindowRendererChoice, GraphicsProcessorsAreRenderNodesAndNvidiaDevicesThisUserMayOpen) {
    struct Case {
        const char* name;
        std::vector<const char*> nodes;
        bool gpu;
        // Defaults to false, so just the last row has to give it.
        bool locked = false;  // the nodes made unopenable (as a user outside the render group)
    } cases[] = {
        {"an empty device folder", {}, false},
        {"a display-only device", {"dri/card0", "dri/by-path/platform-simple-framebuffer.0-card"}, false},
        {"a render node", {"dri/card0", "dri/renderD128"}, true},
        {"an NVIDIA device", {"nvidiactl", "nvidia-modeset", "nvidia0"}, true},
        {"NVIDIA's driver nodes without a device", {"nvidiactl", "nvidia-modeset", "nvidia-uvm"}, false},
        {"a render node this user may not open", {"dri/renderD128"}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Permissions do not stop root.
        if (c.locked && geteuid() == 0) continue;
        // Made anew in each pass, so nodes of one case cannot show up in the next.
        test_support::ScratchDir dev;
        for (const char* node : c.nodes) {
            const std::string path = dev.write(node, "");
            // The name stays listed but opening it fails, which tells a check that opens the node
            // from one that only looks for it.
            if (c.locked) std::filesystem::permissions(path, std::filesystem::perms::none);
        }
        EXPECT_EQ(wr::hasGpuNode(dev.path()), c.gpu);
    }
}

// The three facts come in as arguments, so no display or graphics hardware is needed. The answer
// is true when there is no render driver hint, the video driver is x11 and there is no graphics
// processor; the later rows each change one of these.
TEST(WindowRendererChoice, SoftwareOnlyOnX11WithoutAGraphicsProcessorUnlessSdlIsToldADriver) {
    struct Case {
        const char* name;
        // Null means no hint was given, and an empty string must count the same.
        const char* renderDriver;
        const char* videoDriver;
        bool gpu;
        bool software;
    } cases[] = {
        {"X11, no graphics processor", nullptr, "x11", false, true},
        {"an empty render driver hint is no hint", "", "x11", false, true},
        {"X11 with a graphics processor", nullptr, "x11", true, false},
        {"OpenGL asked for", "opengl", "x11", false, false},
        {"Wayland shows a window surface through GL anyway", nullptr, "wayland", false, false},
        {"no video driver", nullptr, nullptr, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(wr::prefersSoftware(c.renderDriver, c.videoDriver, c.gpu), c.software);
    }
}

}  // namespace
