// The director: the scene stack, the frame step, the view, and the engine-wide scheduler, action
// manager and event dispatcher.
//
// Glossary
//   frame         one call of stepFrame(dt). Headless runs pass the animation interval (1/60 s by
//                 default) every frame; a window passes the measured time since the last frame.
//   engine time   the sum of the dt of every frame stepped so far (getTotalTime), in seconds.
//   design point  the unit of positions and sizes; the view maps design points to window pixels
//                 (view.h). The scene's space is design points of the visible area, origin at
//                 the bottom-left, y up. Touches arrive in design points.
//
// One frame, stepFrame(dt), in this order:
//   1. nothing at all while the frame loop is stopped (stopAnimation);
//   2. frame count + 1, engine time + dt;
//   3. tasks posted to the main thread run (main_thread::drain);
//   4. scheduler: update callbacks and keyed timers (scheduler.h);
//   5. actions (action_manager.h), by dt x the scheduler's time scale;
//   6. scene switch: a switch asked for since the last frame is applied, or the transition in
//      progress advances (transition.h);
//   7. the draw list of the running scene (and the transition's colour) is rebuilt, unless
//      nothing it draws has changed since it was last built (Node::hasDrawChanges of the scene,
//      Node::drawChanges, the view, the scene on stage, no transition): then the last one stands;
//   8. the autorelease pool is drained.
// The platform delivers input (touches, keys) between frames, before calling stepFrame.
//
// Scene switches (replaceScene, pushScene, popScene, popToRootScene) change the stack at once
// and take effect on stage in step 6 of the next frame. Without a transition the callbacks run
// in this order: old->onExitTransitionDidStart, old->onExit, old->cleanup (only when the old
// scene has left the stack), new->onEnter, new->onEnterTransitionDidFinish. A scene pushed over
// gets onExit but no cleanup, and onEnter again when it comes back. Scenes dropped from below
// the top (popToRootScene) are cleaned up when the switch is applied.
//
// Touch routing (the platform calls handleTouches* on getEventDispatcher() between frames;
// listener order in event_dispatcher.h). Frame by frame, with a button F in front that claims
// touches inside it and swallows, a board B behind it that claims every touch without
// swallowing, and a fixed-priority listener X (priority 1) that claims nothing:
//
//   frame  input                          F                  B                  X
//   1      finger 1 down on F             began: claims      -                  -
//   2      finger 2 down beside F         began: refuses     began: claims      began: refuses
//   3      finger 1 moves off F           moved              -                  -
//   3      finger 2 moves                 -                  moved              -
//   4      finger 1 up (outside F)        ended              -                  -
//   5      finger 2 cancelled             -                  cancelled          -
//   6      F hidden; finger 3 down on F   -                  began: claims      began: refuses
//   7      a fade starts; finger 4 down   -                  -                  -
//   8      finger 3 up                    -                  ended              -
//
// So: each finger is routed on its own from its began; its moved / ended / cancelled go only to
// the listeners that claimed it (all of them, in claim order, when none swallowed), and an
// unclaimed touch's events reach nobody. A listener is skipped for began while disabled or while
// its node is off stage or hidden (it or an ancestor invisible); a claimant keeps receiving its
// touch's events while it stays registered and enabled, even if its node is hidden meanwhile.
// Removing a listener (which cleanup does for its node) drops its claims. During a scene
// transition no began is delivered; touches claimed before it still reach their claimants.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/action_manager.h"
#include "engine/core/draw_list.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/scene.h"
#include "engine/core/scheduler.h"
#include "engine/core/transition.h"
#include "engine/core/view.h"

namespace engine {

class Director {
public:
    static Director* getInstance();
    // Ends everything (end()) and deletes the director.
    static void destroyInstance();
    // The director if it exists, without creating it (for destructors at process end).
    static Director* instanceIfAny();

    // --- view -----------------------------------------------------------------------------------
    View* getView() const { return view_; }
    // Retains the view.
    void setView(View* view);
    // Visible size (fixed width: the design width by frame height / scale). Without a view:
    // 1080 x 1920.
    Size getWinSize() const { return getVisibleSize(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Seconds per frame (default 1/60).
    void setAnimationInterval(double interval);
    double getAnimationInterval() const { return animationInterval_; }
    // The frame-statistics overlay (drawn by the platform, if at all).
    void setDisplayStats(bool display) { displayStats_ = display; }
    bool isDisplayStats() const { return displayStats_; }
    // Clear colour of the window; the renderer reads it.
    void setClearColor(const Color4B& color) { clearColor_ = color; }
    const Color4B& getClearColor() const { return clearColor_; }

    // --- scenes ---------------------------------------------------------------------------------
    // First scene (same as pushScene on an empty stack; replaceScene otherwise).
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    void pushScene(Scene* scene);
    // Back to the scene below. Does nothing with fewer than two scenes.
    void popScene();
    // Drops every scene above the bottom one.
    void popToRootScene();
    // The scene on stage (during a transition: the old scene until its midpoint, then the new).
    Scene* getRunningScene() const { return running_; }
    std::size_t getSceneStackSize() const { return stack_.size(); }
    const std::vector<Scene*>& getSceneStack() const { return stack_; }
    bool isInTransition() const { return transition_ != nullptr; }
    // A switch is waiting to be applied.
    bool hasPendingScene() const { return next_ != nullptr; }

    // --- frame loop -----------------------------------------------------------------------------
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    void stepFrame(float dt);
    // Called at the start of every frame that steps, with its dt (a recorder of frame steps). One
    // observer; empty removes it.
    void setFrameObserver(std::function<void(float dt)> observer) { frameObserver_ = std::move(observer); }
    // The draw list of the last frame, in window pixels.
    const DrawList& drawList() const {
        if (drawListSkipped_) const_cast<Director*>(this)->buildDrawList();
        return drawList_;
    }
    // Whether a frame builds its draw list as it steps (true unless told). Frames nobody draws
    // (a headless run that takes no screenshot) need none: without, drawList() builds it when it
    // is asked for, from the stage as it stands.
    void setBuildsDrawLists(bool builds) { buildsDrawLists_ = builds; }
    // How many times a frame built its draw list (a frame that found nothing changed keeps the
    // last one and does not count).
    uint64_t drawListsBuilt() const { return drawListsBuilt_; }
    uint64_t getTotalFrames() const { return totalFrames_; }
    double getTotalTime() const { return totalTime_; }
    float getDeltaTime() const { return deltaTime_; }

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actionManager_; }
    EventDispatcher* getEventDispatcher() { return &eventDispatcher_; }

    // Takes every scene off stage and cleans it up, empties the stack, removes all schedules,
    // actions and listeners, drains the autorelease pool, and resets frame count, engine time,
    // animation interval and the frame loop. The view stays. Tests call it between cases.
    void end();

private:
    Director();
    ~Director();

    void applySwitch();
    void advanceTransition(float dt);
    void cleanupAfterExit(Scene* old, const Scene* in);
    void buildDrawList();
    void setNext(Scene* scene);

    View* view_ = nullptr;
    double animationInterval_ = 1.0 / 60.0;
    bool displayStats_ = false;
    Color4B clearColor_{0, 0, 0, 255};
    bool animating_ = true;

    std::vector<Scene*> stack_;       // retained
    Scene* running_ = nullptr;        // retained
    Scene* next_ = nullptr;           // retained: scene or transition to switch to
    std::vector<Scene*> dropped_;     // retained: left the stack, cleaned up at the next switch
    TransitionScene* transition_ = nullptr;  // retained while in progress
    double transitionElapsed_ = 0.0;
    bool transitionPastMid_ = false;

    Scheduler scheduler_;
    ActionManager actionManager_;
    EventDispatcher eventDispatcher_;
    DrawList drawList_;
    bool buildsDrawLists_ = true;
    bool drawListSkipped_ = false;  // frames have stepped since the list was built
    const View* drawnView_ = nullptr;
    unsigned drawnViewGeneration_ = ~0u;
    const Scene* drawnScene_ = nullptr;
    uint64_t drawnChanges_ = 0;
    bool drawnTransition_ = false;
    uint64_t drawListsBuilt_ = 0;

    uint64_t totalFrames_ = 0;
    double totalTime_ = 0.0;
    float deltaTime_ = 0.f;
    std::function<void(float)> frameObserver_;
};

}  // namespace engine
