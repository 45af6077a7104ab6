// The desktop platform over SDL2: a window (or, headless, SDL's offscreen video driver and a
// software renderer), the view it reports to the director, input turned into touches and keys,
// and rendering of the director's draw list.
//
// Input to touches:
//   left mouse button         touch id 0 (began on press, moved while held, ended on release)
//   a touch screen's fingers  ids 1 + n, one per finger, in design points
//   the game's touch keys     a touch each (setKeyTouches: id and point per key); key down
//                             begins it, key up ends it, so a held key holds a touch
//   every key                 also a keyboard event by name ("Escape", "F11", "D"...)
//   typed text                a text event to the keyboard listeners (UTF-8, as composed)
//   the mouse wheel, a touchpad's two-finger move   a scroll at the pointer (handleScroll)
//   a file dropped on the window   the file-drop handler, with the file's path
// F11 toggles full screen. Losing the window's focus sends the application to the background,
// regaining it brings it back. The picture keeps the aspect the game started with: a resized
// window is letterboxed (SDL's logical size), and input is mapped through the same letterbox. A
// window (or an offscreen frame) that starts wider than the game's widest aspect is letterboxed
// from the start: the picture is then the tallest of that aspect the window holds.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/types.h"
#include "engine/platform/frame_memo.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class Renderer;
class View;

class SdlPlatform {
public:
    struct Config {
        bool headless = false;
        int width = 540;   // window pixels
        int height = 960;
        float widestAspect = 0.f;  // width / height; 0: any
        std::string title{};  // the window's
        bool vsync = true;
    };

    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL (video, audio on the dummy driver when headless, events), opens the window or the
    // offscreen target, creates the renderer and installs the view in the director.
    bool init(const Config& config, std::string& error);
    // The picture's size in pixels for a window of width x height: the window's own, or, when it
    // is wider than widestAspect, the full height at that aspect.
    static std::pair<int, int> pictureSize(int width, int height, float widestAspect);
    // A modal error message box, shown before (or without) any window of ours; false when no
    // display could show it.
    static bool showErrorBox(const std::string& title, const std::string& text);
    void shutdown();

    enum class Lifecycle { None, Background, Foreground };
    struct PollResult {
        bool quit = false;                  // the window was closed
        Lifecycle lifecycle = Lifecycle::None;
        bool input = false;  // a press, release, drag, wheel, key, text, drop or window event came
    };
    // Handles pending SDL events: input goes to the director's event dispatcher. Every event is
    // stamped as it is read (input_time.h).
    PollResult pollEvents();
    // Sleeps until `deadlineNs` (input_time::nowNs() clock), handling every event the moment it
    // arrives: a tap reaches its listener (and starts its note) without waiting for the frame.
    // `untilInput`: returns once an input event has been handled (an idle loop's long wait).
    PollResult waitEvents(int64_t deadlineNs, bool untilInput = false);
    // A return to the foreground that must wait for the next poll: its frame first sees the
    // game go to the background (see noteLifecycle).
    void deferForeground() { deferredForeground_ = true; }

    // Injected input (scripts, bots), in design points of the visible area.
    void touchDown(int id, Vec2 p);
    void touchMove(int id, Vec2 p);
    void touchUp(int id, Vec2 p);
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);
    void typeText(const std::string& text);
    // A wheel turned by `amount` notches (y > 0 up) over a point in design points.
    void wheel(Vec2 p, Vec2 amount);
    void dropFile(const std::string& path);
    // A text field asks for typed text while it is up (on a phone: the on-screen keyboard).
    // Nothing happens before SDL's video is started.
    static void setTextInput(bool on);
    // Who takes files dropped on the window (one handler; empty: drops are ignored).
    static void setFileDropHandler(std::function<void(const std::string&)> handler);
    // A key that stands for a finger: while held, touch `touchId` is down at `at` (fractions of the
    // visible area's width and height, from its bottom-left corner) moved by `offset` points.
    struct KeyTouch {
        std::string key;  // as the keyboard events name it ("D"); matched without regard to case
        int touchId = 0;
        Vec2 at;
        Vec2 offset;
    };
    // The keys the game turns into touches (none until it hands its table over).
    static void setKeyTouches(std::vector<KeyTouch> table);
    // Where a key's touch lands now, in design points.
    static Vec2 keyTouchPoint(const KeyTouch& keyTouch);

    // Draws the director's current draw list and presents it (in a window). A draw list equal to
    // the one last presented (same geometry, colours, textures, clear colour) draws nothing,
    // unless the window was exposed or resized since (a list the director kept is not even
    // compared); on the software renderer one that changes only a part of it
    // (FrameMemo::Change::Area) draws only that part.
    void renderFrame();
    uint64_t framesPresented() const { return framesPresented_; }
    uint64_t framesSkipped() const { return framesSkipped_; }
    // Frames of those presented that drew only the part that changed.
    uint64_t framesPartial() const { return framesPartial_; }
    // Draws the current frame and saves it as PNG.
    bool screenshot(const std::string& path);
    void toggleFullscreen();

    bool isHeadless() const { return config_.headless; }
    Renderer* renderer() const { return renderer_.get(); }

private:
    void handleEvent(const SDL_Event& e, PollResult& result);
    void noteLifecycle(PollResult& result, Lifecycle lifecycle);
    Vec2 windowPixelToDesign(float x, float y) const;
    void handleKey(const std::string& key, bool pressed, bool repeat);

    Config config_;
    SDL_Window* window_ = nullptr;
    std::unique_ptr<Renderer> renderer_;
    bool sdlStarted_ = false;
    bool mouseDown_ = false;
    Vec2 pointer_;  // where the mouse was last seen, design points
    bool fullscreen_ = false;
    bool deferredForeground_ = false;
    FrameMemo presented_;
    uint64_t presentedList_ = 0;  // Director::drawListsBuilt() of the list presented_ last saw
    Color4B presentedClear_;
    uint64_t framesPresented_ = 0;
    uint64_t framesSkipped_ = 0;
    uint64_t framesPartial_ = 0;
};

}  // namespace engine
