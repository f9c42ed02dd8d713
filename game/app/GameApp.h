// GameApp: the game's application object. The platform creates it through GameAppNativeInit
// once the library is loaded, then drives its hooks (engine::Application). The launch hook sets
// up the director (a default view "My Game" of 576 x 768 when the platform made none, the
// 720 x 1280 design area shown whole and letter-boxed, 30 frames per second) and creates the
// managers. Background and foreground only stop and restart the animation loop; pausing and
// saving are driven by the host's messages. Init creates the process-wide managers in their
// start-up order; DestroyManagers holds the one list of them in their shutdown order, and
// Finish saves and then calls it, as does every test fixture that tears the managers down.
#pragma once

#include "engine/runner/Application.h"

class GameApp final : public engine::Application {
public:
    GameApp() = default;
    ~GameApp() override = default;
    bool onLaunch() override;
    void onEnterBackground() override;
    void onEnterForeground() override;
    // RGBA 8 bits each, 24-bit depth, 8-bit stencil.
    void initContextAttributes() override;

    static void Init();
    static void Finish();
    // Waits for the loading scene's sound worker, then destroys every manager that exists, in the
    // shutdown order, without saving.
    static void DestroyManagers();
};

// The native-init hook: writes one debug line under the tag "main" and creates the single
// GameApp, which registers itself as the running application and is never deleted. A second
// call returns the application that already runs.
engine::Application* GameAppNativeInit();
