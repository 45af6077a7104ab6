#include "engine/platform/sdl_platform.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cmath>
#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/input_time.h"
#include "engine/core/main_thread.h"
#include "engine/core/view.h"
#include "engine/render/renderer.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace {

constexpr int kMouseTouchId = 0;
constexpr int kFingerTouchBase = 1;

// Key names as scripts and listeners see them: SDL's names ("D", "Escape", "F11", "Space").
std::string keyName(SDL_Keycode code) { return SDL_GetKeyName(code); }

std::vector<SdlPlatform::KeyTouch>& keyTouches() {
    static std::vector<SdlPlatform::KeyTouch> table;
    return table;
}

bool sameKey(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

const SdlPlatform::KeyTouch* keyTouchOf(const std::string& key) {
    for (const SdlPlatform::KeyTouch& k : keyTouches())
        if (sameKey(k.key, key)) return &k;
    return nullptr;
}

EventDispatcher* dispatcher() { return Director::getInstance()->getEventDispatcher(); }

// The event that work posted to the main thread sends to a waiting window (0: none registered).
std::atomic<Uint32> g_wakeEvent{0};

void wakeForPostedWork() {
    const Uint32 type = g_wakeEvent.load(std::memory_order_acquire);
    if (type == 0) return;
    SDL_Event e{};
    e.type = type;
    SDL_PushEvent(&e);
}

// Input injected by a script or a bot is stamped as it is handed over; an event read from SDL
// already carries the stamp of its reading.
int64_t stampOrNow() {
    const int64_t current = input_time::current();
    return current != 0 ? current : input_time::nowNs();
}

}  // namespace

SdlPlatform::SdlPlatform() = default;

SdlPlatform::~SdlPlatform() { shutdown(); }

std::pair<int, int> SdlPlatform::pictureSize(int width, int height, float widestAspect) {
    if (!(widestAspect > 0.f) || width <= 0 || height <= 0) return {width, height};
    if (static_cast<float>(width) <= widestAspect * static_cast<float>(height)) return {width, height};
    const int narrower = static_cast<int>(std::lround(widestAspect * static_cast<float>(height)));
    return {std::max(1, narrower), height};
}

bool SdlPlatform::showErrorBox(const std::string& title, const std::string& text) {
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool SdlPlatform::init(const Config& config, std::string& error) {
    config_ = config;
    // The picture the game draws, letterboxed in the window (or the offscreen frame) from the
    // start; later resizes keep it.
    const auto [pictureWidth, pictureHeight] = pictureSize(config.width, config.height, config.widestAspect);
    if (config.headless) {
        // Headless: no display needed; sound is mixed on the dummy device.
        SDL_setenv("SDL_VIDEODRIVER", "offscreen", 1);
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL_Init: ") + SDL_GetError();
        return false;
    }
    sdlStarted_ = true;
    if (config.headless) {
        renderer_ = Renderer::createOffscreen(config.width, config.height);
    } else {
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
        // Hidden until the renderer exists: an OpenGL renderer makes SDL replace the window with
        // a new one, and the first would flash up on screen and go.
        Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_HIDDEN;
#ifdef __EMSCRIPTEN__
        // A page's canvas keeps a backing store of the screen's own pixels (the page caps the
        // ratio it reports), so a phone's picture is drawn sharp rather than stretched.
        flags |= SDL_WINDOW_ALLOW_HIGHDPI;
#endif
        window_ = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                   config.width, config.height, flags);
        if (!window_) {
            error = std::string("SDL_CreateWindow: ") + SDL_GetError();
            return false;
        }
        renderer_ = Renderer::createForWindow(window_, config.vsync);
        if (renderer_) SDL_ShowWindow(window_);
        // A still window sleeps between frames: work posted from another thread wakes it.
        const Uint32 wake = SDL_RegisterEvents(1);
        if (wake != static_cast<Uint32>(-1)) {
            g_wakeEvent.store(wake, std::memory_order_release);
            main_thread::setWake(&wakeForPostedWork);
        }
    }
    if (!renderer_) {
        error = std::string("renderer: ") + SDL_GetError();
        return false;
    }
    renderer_->makeCurrent();
    // Headless, a picture is decoded only if a screenshot shows it; a window decodes its pictures
    // on the job thread, each frame taking (or, first, decoding) only what it draws.
    TextureCache::getInstance()->setLoading(config.headless ? TextureCache::Loading::OnDraw
                                                            : TextureCache::Loading::Behind);
    if (window_ || pictureWidth != config.width || pictureHeight != config.height) {
        // Keep the aspect the game started with; SDL letterboxes and maps mouse input for us.
        SDL_RenderSetLogicalSize(renderer_->getSDLRenderer(), pictureWidth, pictureHeight);
    }
    // Fingers come normalised to the letterboxed picture: they are mapped over its size.
    config_.width = pictureWidth;
    config_.height = pictureHeight;
    View* view = View::create(config.title);
    view->setFrameSize(static_cast<float>(pictureWidth), static_cast<float>(pictureHeight));
    Director::getInstance()->setView(view);
    return true;
}

void SdlPlatform::shutdown() {
    if (window_) {
        main_thread::setWake(nullptr);
        g_wakeEvent.store(0, std::memory_order_release);
    }
    renderer_.reset();
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (sdlStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        sdlStarted_ = false;
    }
}

Vec2 SdlPlatform::windowPixelToDesign(float x, float y) const {
    View* view = Director::getInstance()->getView();
    return view ? view->windowToDesign({x, y}) : Vec2{x, y};
}

void SdlPlatform::setKeyTouches(std::vector<KeyTouch> table) { keyTouches() = std::move(table); }

Vec2 SdlPlatform::keyTouchPoint(const KeyTouch& k) {
    Director* d = Director::getInstance();
    Size visible = d->getVisibleSize();
    Vec2 origin = d->getVisibleOrigin();
    return {origin.x + visible.width * k.at.x + k.offset.x, origin.y + visible.height * k.at.y + k.offset.y};
}

void SdlPlatform::touchDown(int id, Vec2 p) {
    input_time::Scope stamp(stampOrNow());
    dispatcher()->handleTouchBegin(id, p);
}
void SdlPlatform::touchMove(int id, Vec2 p) {
    input_time::Scope stamp(stampOrNow());
    dispatcher()->handleTouchMove(id, p);
}
void SdlPlatform::touchUp(int id, Vec2 p) {
    input_time::Scope stamp(stampOrNow());
    dispatcher()->handleTouchEnd(id, p);
}

namespace {
std::function<void(const std::string&)>& fileDropHandler() {
    static std::function<void(const std::string&)> handler;
    return handler;
}
}  // namespace

void SdlPlatform::setFileDropHandler(std::function<void(const std::string&)> handler) {
    fileDropHandler() = std::move(handler);
}

void SdlPlatform::wheel(Vec2 p, Vec2 amount) {
    input_time::Scope stamp(stampOrNow());
    dispatcher()->handleScroll(p, amount);
}

void SdlPlatform::typeText(const std::string& text) { dispatcher()->handleText(text); }

void SdlPlatform::setTextInput(bool on) {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (on) SDL_StartTextInput();
    else SDL_StopTextInput();
}

void SdlPlatform::dropFile(const std::string& path) {
    if (fileDropHandler()) fileDropHandler()(path);
}

void SdlPlatform::keyDown(const std::string& key) {
    input_time::Scope stamp(stampOrNow());
    handleKey(key, true, false);
}
void SdlPlatform::keyUp(const std::string& key) {
    input_time::Scope stamp(stampOrNow());
    handleKey(key, false, false);
}

void SdlPlatform::handleKey(const std::string& key, bool pressed, bool repeat) {
    if (repeat) return;
    if (const KeyTouch* k = keyTouchOf(key)) {
        Vec2 p = keyTouchPoint(*k);
        if (pressed) touchDown(k->touchId, p);
        else touchUp(k->touchId, p);
    }
    if (pressed && key == "F11") toggleFullscreen();
    dispatcher()->handleKey(key, pressed);
}

void SdlPlatform::toggleFullscreen() {
    if (!window_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

void SdlPlatform::noteLifecycle(PollResult& result, Lifecycle lifecycle) {
    // Gone and back within one frame's events (a browser tab hidden and shown again while its
    // frames stood still, a window minimised and restored): this frame sees the game go to the
    // background, and the return waits for the next one, so a song pauses as it would have.
    if (result.lifecycle == Lifecycle::Background && lifecycle == Lifecycle::Foreground) {
        deferredForeground_ = true;
        return;
    }
    if (lifecycle == Lifecycle::Background) deferredForeground_ = false;
    result.lifecycle = lifecycle;
}

SdlPlatform::PollResult SdlPlatform::pollEvents() {
    PollResult result;
    if (deferredForeground_) {
        deferredForeground_ = false;
        result.lifecycle = Lifecycle::Foreground;
    }
    SDL_Event e;
    while (SDL_PollEvent(&e)) handleEvent(e, result);
    return result;
}

SdlPlatform::PollResult SdlPlatform::waitEvents(int64_t deadlineNs, bool untilInput) {
    PollResult result;
    SDL_Event e;
    for (;;) {
        const int64_t left = deadlineNs - input_time::nowNs();
        if (left <= 0) break;
        // Whole milliseconds at most; the last fraction is not worth a wake-up of its own.
        const int ms = static_cast<int>(left / 1000000);
        if (ms <= 0) break;
        if (!SDL_WaitEventTimeout(&e, ms)) continue;
        handleEvent(e, result);
        while (SDL_PollEvent(&e)) handleEvent(e, result);
        if (result.quit || (untilInput && result.input)) break;
    }
    while (SDL_PollEvent(&e)) handleEvent(e, result);
    return result;
}

void SdlPlatform::handleEvent(const SDL_Event& e, PollResult& result) {
    // Stamped as read: whatever this event sets off (a note) measures its delay from here.
    input_time::Scope stamp(input_time::nowNs());
    switch (e.type) {
        case SDL_MOUSEMOTION:
            // A pointer passing over the window changes nothing until a button is held.
            if (mouseDown_) result.input = true;
            break;
        case SDL_WINDOWEVENT:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
        case SDL_KEYDOWN:
        case SDL_KEYUP:
        case SDL_TEXTINPUT:
        case SDL_DROPFILE:
        case SDL_RENDER_TARGETS_RESET:
        case SDL_RENDER_DEVICE_RESET:
            result.input = true;
            break;
        default:
            // Work posted to the main thread: the frame that runs it comes now.
            if (e.type != 0 && e.type == g_wakeEvent.load(std::memory_order_relaxed)) result.input = true;
            break;
    }
    {
        switch (e.type) {
            case SDL_QUIT:
                result.quit = true;
                break;
            case SDL_WINDOWEVENT:
                // Shown again, resized, moved to another screen: what the window shows may be gone,
                // and a new pixel scale makes the labels rasterise again when next visited.
                presented_.invalidate();
                Node::noteDrawChange();
                // Hidden (a minimised window, a browser tab put behind another) is away as much
                // as a lost focus is.
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST || e.window.event == SDL_WINDOWEVENT_HIDDEN)
                    noteLifecycle(result, Lifecycle::Background);
                if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED || e.window.event == SDL_WINDOWEVENT_SHOWN)
                    noteLifecycle(result, Lifecycle::Foreground);
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) result.quit = true;
                // Said on stderr so that whoever drives the window can wait for a resize or a
                // full-screen switch to have reached the game.
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)
                    std::fprintf(stderr, "window: %dx%d\n", e.window.data1, e.window.data2);
                break;
            case SDL_MOUSEBUTTONDOWN:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
                pointer_ = windowPixelToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                mouseDown_ = true;
                touchDown(kMouseTouchId, windowPixelToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                pointer_ = windowPixelToDesign(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y));
                if (!mouseDown_) break;
                touchMove(kMouseTouchId, pointer_);
                break;
            case SDL_MOUSEWHEEL: {
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                // A touchpad's two-finger move comes as fractions of a notch.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.f : 1.f;
                wheel(pointer_, Vec2(e.wheel.preciseX * flip, e.wheel.preciseY * flip));
                break;
            }
            case SDL_MOUSEBUTTONUP:
                if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_) break;
                mouseDown_ = false;
                touchUp(kMouseTouchId, windowPixelToDesign(static_cast<float>(e.button.x), static_cast<float>(e.button.y)));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERMOTION:
            case SDL_FINGERUP: {
                if (!window_) break;
                // With a logical size set, SDL renormalises fingers to the letterboxed picture.
                Vec2 p = windowPixelToDesign(e.tfinger.x * static_cast<float>(config_.width),
                                             e.tfinger.y * static_cast<float>(config_.height));
                int id = kFingerTouchBase + static_cast<int>(e.tfinger.fingerId % 256);
                if (e.type == SDL_FINGERDOWN) touchDown(id, p);
                else if (e.type == SDL_FINGERMOTION) touchMove(id, p);
                else touchUp(id, p);
                break;
            }
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                handleKey(keyName(e.key.keysym.sym), e.type == SDL_KEYDOWN, e.key.repeat != 0);
                break;
            case SDL_TEXTINPUT:
                typeText(e.text.text);
                break;
            case SDL_RENDER_TARGETS_RESET:
            case SDL_RENDER_DEVICE_RESET:
                // The renderer lost its textures: the labels make theirs again when visited.
                presented_.invalidate();
                Node::noteDrawChange();
                break;
            case SDL_DROPFILE:
                if (e.drop.file) {
                    const std::string path = e.drop.file;
                    SDL_free(e.drop.file);
                    dropFile(path);
                }
                break;
            default:
                break;
        }
    }
}

void SdlPlatform::renderFrame() {
    if (!renderer_) return;
    Director* d = Director::getInstance();
    // A picture the window already shows is neither drawn nor presented again: a still screen
    // costs the stepping of its frame and nothing more.
    if (!window_) {
        renderer_->render(d->drawList(), d->getClearColor());
        return;
    }
    // The director kept the list it had (nothing drawn changed): the window shows it already.
    const uint64_t built = d->drawListsBuilt();
    if (presented_.valid() && built == presentedList_ && d->getClearColor() == presentedClear_) {
        ++framesSkipped_;
        return;
    }
    presentedList_ = built;
    presentedClear_ = d->getClearColor();
    // Where the window keeps its picture, a frame that changes a little of it (a turning disc)
    // draws only that part.
    const FrameMemo::Change change =
        presented_.change(d->drawList(), d->getClearColor(), renderer_->getLogicalWidth(), renderer_->getLogicalHeight());
    if (change.kind == FrameMemo::Change::None) {
        ++framesSkipped_;
        return;
    }
    if (change.kind == FrameMemo::Change::Area && renderer_->keepsFrame()) {
        renderer_->render(d->drawList(), d->getClearColor(), change.areas);
        ++framesPartial_;
    } else {
        renderer_->render(d->drawList(), d->getClearColor());
    }
    {
        renderer_->present();
        ++framesPresented_;
    }
}

bool SdlPlatform::screenshot(const std::string& path) {
    if (!renderer_) return false;
    Director* d = Director::getInstance();
    renderer_->render(d->drawList(), d->getClearColor());
    // The window's picture is now this frame, presented or not.
    presented_.invalidate();
    return renderer_->savePNG(path);
}

}  // namespace engine
