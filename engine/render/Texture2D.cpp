#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

Texture2D::Texture2D(Image image, std::string path) : image_(std::move(image)), path_(std::move(path)) {}

Texture2D* Texture2D::createWithImage(Image image, const std::string& path) {
    if (image.empty()) return nullptr;
    return engine::create<Texture2D>(std::move(image), path);
}

Texture2D::~Texture2D() { releaseDeviceTexture(); }

void Texture2D::releaseDeviceTexture() {
    if (device_) SDL_DestroyTexture(device_);
    if (deviceOwner_) deviceOwner_->forgetTexture(this);
    device_ = nullptr;
    deviceOwner_ = nullptr;
}

SDL_Texture* Texture2D::getSDLTexture(Renderer& renderer) {
    if (deviceOwner_ == &renderer) return device_;
    releaseDeviceTexture();
    device_ = SDL_CreateTexture(renderer.getSDLRenderer(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                image_.getWidth(), image_.getHeight());
    // A failed upload is remembered for this renderer: one log line, not one per frame.
    deviceOwner_ = &renderer;
    renderer.trackTexture(this);
    if (!device_) {
        log("Texture2D: cannot upload %dx%d texture '%s': %s", image_.getWidth(), image_.getHeight(), path_.c_str(),
            SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(device_, nullptr, image_.data(), image_.pitch());
    SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    return device_;
}

Rect Texture2D::getOpaqueBounds(const Rect& region, float alphaThreshold) const {
    int x0 = std::max(0, static_cast<int>(std::floor(region.getMinX())));
    int y0 = std::max(0, static_cast<int>(std::floor(region.getMinY())));
    int x1 = std::min(getPixelsWide(), static_cast<int>(std::ceil(region.getMaxX())));
    int y1 = std::min(getPixelsHigh(), static_cast<int>(std::ceil(region.getMaxY())));
    float limit = std::clamp(alphaThreshold, 0.0f, 1.0f) * 255.0f;
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image_.getPixel(x, y).a > limit) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < minX) return Rect::ZERO;
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

}  // namespace engine
