// Director: the one process-wide conductor. It owns the running scene, the Scheduler, the
// ActionManager and the EventDispatcher, the view and the design-resolution maths, and runs one
// frame per mainLoop(dt):
//   1. functions queued with Scheduler::performFunctionInMainThread run (the platform delivers
//      input through the EventDispatcher before calling mainLoop); a scene given to
//      replaceScene becomes the running scene;
//   2. unless paused: actions, then timers, then the running scene's physics world, when it has
//      one, advances speed x dt (PhysicsWorld::update);
//   3. the draw hook, when set, draws the running scene;
//   4. the autorelease pool is drained.
// pause() stops step 2 only. While the animation is stopped mainLoop does nothing at all
// (the frame is skipped) except honouring end(). end() takes effect at the start of the next
// mainLoop: touches in progress are cancelled, the running scene exits and is cleaned up, every
// timer, action and listener is dropped, and isEnded() turns true.
//
// Design resolution: the game lays out in design points (y up). With SHOW_ALL the design area
// is scaled uniformly by min(frameW / designW, frameH / designH) and centred in the frame; the
// viewport is that centred rectangle in window pixels, measured from the window's left and top
// edges (the bands left over are equal, so the offset from the bottom is the same). The visible
// size is the design size and the visible origin is (0, 0). Without a view the frame is taken to
// be the design size (scale 1).
#pragma once

#include <functional>
#include <memory>

#include "engine/base/Rect.h"
#include "engine/base/Size.h"
#include "engine/base/Vec2.h"
#include "engine/scene/ResolutionPolicy.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Scene;
class Scheduler;
class View;

class Director {
public:
    static Director* getInstance();

    // --- scenes -----------------------------------------------------------------------------
    // With no scene running, makes `scene` the running scene at once (it enters); otherwise it
    // is the same as replaceScene.
    void runWithScene(Scene* scene);
    // Retains `scene` and swaps it in at the start of the next frame: the old scene exits, is
    // cleaned up and released, then the new one enters.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_; }

    // --- frame loop -------------------------------------------------------------------------
    void mainLoop(float dt);
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    void startAnimation() { animating_ = true; }
    void stopAnimation() { animating_ = false; }
    bool isAnimating() const { return animating_; }
    // Seconds between frames, for whoever calls mainLoop.
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Called at step 3 with the running scene (set by the window or headless runner).
    void setDrawHook(std::function<void(Scene*)> hook) { drawHook_ = std::move(hook); }
    unsigned long getTotalFrames() const { return totalFrames_; }

    void end() { endRequested_ = true; }
    bool isEnded() const { return ended_; }
    // Tears everything down at once and restores the initial settings (no view, not paused,
    // animating, 1/60 s, design 720 x 1280, no draw hook, not ended, accelerometer off).
    void reset();

    // --- services ---------------------------------------------------------------------------
    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // --- view and design resolution ---------------------------------------------------------
    View* getView() const { return view_; }
    // Retains `view` (null clears it).
    void setView(View* view);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // The design size: what the game lays out in.
    const Size& getWinSize() const { return designSize_; }
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2::ZERO; }
    Size getFrameSize() const;
    // Window pixels per design point.
    float getDesignScale() const;
    Rect getViewport() const;
    // A window pixel position (origin top-left, y down) in design points (origin bottom-left,
    // y up). Points in the letter-box bands map outside the design area.
    Vec2 convertWindowToDesign(const Vec2& windowPixel) const;

private:
    Director();
    ~Director() = delete;

    void setNextScene();
    void tearDown();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;

    Scene* runningScene_ = nullptr;
    Scene* nextScene_ = nullptr;
    View* view_ = nullptr;
    std::function<void(Scene*)> drawHook_;

    Size designSize_{720.0f, 1280.0f};
    ResolutionPolicy policy_ = ResolutionPolicy::SHOW_ALL;
    double animationInterval_ = 1.0 / 60.0;
    bool paused_ = false;
    bool animating_ = true;
    bool endRequested_ = false;
    bool ended_ = false;
    unsigned long totalFrames_ = 0;
};

}  // namespace engine
