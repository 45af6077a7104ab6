// Which of SDL's renderers a window draws with, decided before any OpenGL is loaded.
//
// Where the only OpenGL is a software rasteriser (mesa's llvmpipe: the machine has no graphics
// processor this process can open), a 2D game gains nothing from it: SDL's own software renderer
// draws the same picture into the window's surface, which the X server is handed through shared
// memory, and mesa and LLVM stay out of the process (their code alone is over 50 MB resident, the
// GL context some 20 MB more, and LLVM cannot be unloaded once it was loaded). So the answer
// cannot come from asking GL what it renders with; it comes from the device nodes instead: mesa
// renders on a graphics processor only through a DRM render node, NVIDIA's driver only through
// its own nodes, so without either GL here can only be a software rasteriser.
#pragma once

#include <string>

namespace engine::window_renderer {

// True when `devDir` (normally /dev) holds a graphics processor node this process may open for
// reading and writing: a DRM render node (dri/renderD*), which every Linux driver that renders
// provides, or an NVIDIA device (nvidia0, nvidia1, ...). A display-only device (dri/card* alone,
// as simpledrm or a plain framebuffer gives) renders nothing, and a node the user may not open
// (not in the render group) leaves mesa on its software rasteriser all the same.
bool hasGpuNode(const std::string& devDir);

// Whether a new window draws with SDL's software renderer rather than the accelerated one.
// `renderDriver` is SDL's SDL_RENDER_DRIVER hint or variable (null or empty when unset): a driver
// named there is SDL's to pick, as always. `videoDriver` is SDL's current video driver: only X11
// has a window surface of its own (under Wayland or KMS SDL would show it through GL anyway).
bool prefersSoftware(const char* renderDriver, const char* videoDriver, bool gpuNode);

// The answer for this process and its SDL video driver (Linux; false elsewhere).
bool prefersSoftwareHere();

}  // namespace engine::window_renderer
