// OffscreenRenderer: a hidden SDL window on the current video driver (dummy under ctest) with
// an engine::Renderer on SDL's software renderer, for tests that draw and read pixels back
// (test helper). SDL's video subsystem lives as long as the helper.
#pragma once

#include <SDL.h>

#include <memory>

#include "engine/render/Renderer.h"

namespace testing_support {

class OffscreenRenderer {
public:
    OffscreenRenderer(int width, int height) {
        SDL_InitSubSystem(SDL_INIT_VIDEO);
        window_ = SDL_CreateWindow("test", 0, 0, width, height, SDL_WINDOW_HIDDEN);
        renderer_ = std::make_unique<engine::Renderer>(engine::Renderer::createSDLRenderer(window_, true));
    }
    ~OffscreenRenderer() {
        renderer_.reset();
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    engine::Renderer& renderer() { return *renderer_; }

private:
    SDL_Window* window_ = nullptr;
    std::unique_ptr<engine::Renderer> renderer_;
};

}  // namespace testing_support
