// Application: the base of the game's application object, the one the runners drive.
// Constructing one registers it as the running application (getInstance); destroying it
// unregisters it. A runner calls, in this order: initContextAttributes() before it
// creates the window and its context (the hook calls setContextAttributes), then, once the
// Director has a view, onLaunch(); afterwards onEnterBackground() and onEnterForeground()
// whenever the program leaves and regains the screen.
#pragma once

#include "engine/runner/ContextAttributes.h"

namespace engine {

class Application {
public:
    // The running application, or null before one is created.
    static Application* getInstance();

    virtual ~Application();
    // Sets up the game once the view exists; false aborts the launch.
    virtual bool onLaunch() = 0;
    virtual void onEnterBackground() = 0;
    virtual void onEnterForeground() = 0;
    virtual void initContextAttributes() {}

    static void setContextAttributes(const ContextAttributes& attributes);
    static const ContextAttributes& getContextAttributes();

protected:
    Application();

    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;
};

}  // namespace engine
