/*
 * Runs the game frame by frame and keeps scene changes out of the middle of an update.
 * replaceScene parks a retained scene in nextScene_, and setNextScene moves it to runningScene_
 * early in mainLoop, or at once from runWithScene when nothing is running. end() only raises a
 * flag for mainLoop to act on, while reset tears down immediately. The resolution methods build on
 * one another: frame size, scale, viewport, then converted point.
 */
#include "engine/scene/Director.h"

#include <algorithm>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/events/Device.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/View.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

Director* Director::getInstance() {
    // Never destroyed: nodes still alive at exit may reach the director from their destructors.
    static Director* instance = new Director();
    return instance;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

// --- scenes ---------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (scene == nullptr) return;
    replaceScene(scene);
    if (runningScene_ == nullptr) setNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (scene == nullptr) return;
    // Retained before the earlier pending scene is released, so passing the same scene twice
    // cannot destroy it in between.
    scene->retain();
    if (nextScene_) nextScene_->release();
    nextScene_ = scene;
}

void Director::setNextScene() {
    if (nextScene_ == nullptr) return;
    Scene* old = runningScene_;
    // Emptying nextScene_ before the callbacks means a replaceScene made inside onExit or onEnter
    // stays queued for the next swap. The reference taken by replaceScene moves along, so there is
    // no second retain.
    runningScene_ = std::exchange(nextScene_, nullptr);
    if (old) {
        old->onExit();
        old->cleanup();
        old->release();
    }
    runningScene_->onEnter();
}

// --- frame loop -----------------------------------------------------------------------------

void Director::mainLoop(float dt) {
    // Tested before animating_, so end() is honoured even while the animation is stopped.
    if (endRequested_) {
        tearDown();
        endRequested_ = false;
        ended_ = true;
        return;
    }
    if (!animating_ || ended_) return;

    scheduler_->runFunctionsFromMainThread();
    setNextScene();

    if (!paused_) {
        actionManager_->update(dt);
        scheduler_->update(dt);
        if (runningScene_) {
            if (PhysicsWorld* world = runningScene_->getPhysicsWorld()) world->update(dt);
        }
    }

    if (drawHook_ && runningScene_) drawHook_(runningScene_);

    AutoreleasePool::getInstance().clear();
    ++totalFrames_;
}

void Director::tearDown() {
    // Comes first, while the scene and its listeners are still in place to hear of the
    // cancellation.
    eventDispatcher_->cancelAllTouches();
    if (Scene* scene = std::exchange(runningScene_, nullptr)) {
        scene->onExit();
        scene->cleanup();
        scene->release();
    }
    if (Scene* pending = std::exchange(nextScene_, nullptr)) pending->release();
    eventDispatcher_->removeAllEventListeners();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    scheduler_->runFunctionsFromMainThread();
    AutoreleasePool::getInstance().clear();
}

void Director::reset() {
    tearDown();
    setView(nullptr);
    drawHook_ = nullptr;
    designSize_ = Size(720.0f, 1280.0f);
    policy_ = ResolutionPolicy::SHOW_ALL;
    animationInterval_ = 1.0 / 60.0;
    paused_ = false;
    animating_ = true;
    endRequested_ = false;
    ended_ = false;
    totalFrames_ = 0;
    Device::setAccelerometerEnabled(false);
}

// --- view and design resolution -------------------------------------------------------------

void Director::setView(View* view) {
    // Retain before release keeps the view alive when the same one is set again.
    if (view) view->retain();
    if (view_) view_->release();
    view_ = view;
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A non-positive size leaves the old settings in place, because getDesignScale divides by both
    // sides.
    if (width <= 0.0f || height <= 0.0f) return;
    designSize_ = Size(width, height);
    policy_ = policy;
}

Size Director::getFrameSize() const {
    if (view_ && view_->getFrameSize().width > 0.0f && view_->getFrameSize().height > 0.0f)
        return view_->getFrameSize();
    return designSize_;
}

float Director::getDesignScale() const {
    const Size frame = getFrameSize();
    switch (policy_) {
        case ResolutionPolicy::SHOW_ALL:
            // For a 720 x 1280 design in a 1440 x 1920 frame the ratios are 2 and 1.5, so the
            // scale is 1.5.
            return std::min(frame.width / designSize_.width, frame.height / designSize_.height);
    }
    return 1.0f;
}

Rect Director::getViewport() const {
    const Size frame = getFrameSize();
    const float scale = getDesignScale();
    const float width = designSize_.width * scale, height = designSize_.height * scale;
    return Rect((frame.width - width) * 0.5f, (frame.height - height) * 0.5f, width, height);
}

Vec2 Director::convertWindowToDesign(const Vec2& windowPixel) const {
    const Size frame = getFrameSize();
    const Rect viewport = getViewport();
    const float scale = getDesignScale();
    // With that frame the viewport is 1080 x 1920 at (180, 0). Window pixel (720, 0) becomes ((720
    // - 180) / 1.5, 1920 / 1.5) = (360, 1280), the middle of the design's top edge.
    return Vec2((windowPixel.x - viewport.origin.x) / scale,
                (frame.height - windowPixel.y - viewport.origin.y) / scale);
}

}  // namespace engine
