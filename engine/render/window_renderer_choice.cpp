/*
 * Turns three facts, the render driver asked for, the video driver in use and the device nodes on
 * disk, into one yes or no. prefersSoftwareHere gathers them and leaves the rule to
 * prefersSoftware, while hasGpuNode answers the last one by matching file names in a folder and
 * testing access to each match.
 */
#include "engine/render/window_renderer_choice.h"

#include <SDL.h>

#include <cstring>
#include <filesystem>
#include <system_error>

#ifdef __linux__
#include <unistd.h>
#endif

namespace engine::window_renderer {

namespace {

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// nvidia0, nvidia12: one per device; nvidiactl, nvidia-modeset, nvidia-uvm are the driver's own
// and exist without a device to render on.
bool isNvidiaDevice(const std::string& name) {
    const size_t n = std::strlen("nvidia");
    // A bare "nvidia" has no digits for the loop to reject, so it is refused here.
    if (!startsWith(name, "nvidia") || name.size() == n) return false;
    for (size_t i = n; i < name.size(); ++i)
        if (name[i] < '0' || name[i] > '9') return false;
    return true;
}

bool mayOpen(const std::filesystem::path& node) {
#ifdef __linux__
    return ::access(node.c_str(), R_OK | W_OK) == 0;
#else
    (void)node;
    return false;
#endif
}

template <typename Match>
bool anyNodeIn(const std::filesystem::path& dir, Match match) {
    std::error_code ec;
    // The error_code forms do not throw: a missing or unreadable folder, such as no dri at all,
    // ends the loop and counts as having no node.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (match(it->path().filename().string()) && mayOpen(it->path())) return true;
    }
    return false;
}

}  // namespace

bool hasGpuNode(const std::string& devDir) {
    const std::filesystem::path dev(devDir);
    return anyNodeIn(dev / "dri", [](const std::string& name) { return startsWith(name, "renderD"); }) ||
           anyNodeIn(dev, isNvidiaDevice);
}

bool prefersSoftware(const char* renderDriver, const char* videoDriver, bool gpuNode) {
    if (renderDriver && *renderDriver) return false;
    if (!videoDriver || std::strcmp(videoDriver, "x11") != 0) return false;
    return !gpuNode;
}

bool prefersSoftwareHere() {
#ifdef __linux__
    const char* renderDriver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    // Null until SDL's video subsystem is initialised, which makes the answer false.
    const char* videoDriver = SDL_GetCurrentVideoDriver();
    // The device folder is looked at only where its answer decides.
    if (!prefersSoftware(renderDriver, videoDriver, false)) return false;
    return !hasGpuNode("/dev");
#else
    return false;
#endif
}

}  // namespace engine::window_renderer
