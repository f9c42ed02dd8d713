/*
 * Pairs decoded pixels in image_ with at most one device texture, and deviceOwner_ tells which
 * renderer that state belongs to, even when the upload failed. getSDLTexture uploads and may then
 * empty image_; ensurePixels refills it from path_, also for the const readers, which is why
 * image_ is mutable. The sizes are fixed at construction and stay valid while the pixels are gone.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {

std::uint64_t nextSerial() {
    static std::atomic<std::uint64_t> serial{0};
    return ++serial;
}

}  // namespace

// Members initialise in their declared order, image_ before width_ and height_, so the sizes come
// from the moved-in image_ and not from the emptied parameter.
Texture2D::Texture2D(Image image, std::string path)
    : serial_(nextSerial()),
      image_(std::move(image)),
      width_(image_.getWidth()),
      height_(image_.getHeight()),
      path_(std::move(path)) {}

Texture2D* Texture2D::createWithImage(Image image, const std::string& path) {
    if (image.empty()) return nullptr;
    return engine::create<Texture2D>(std::move(image), path);
}

Texture2D::~Texture2D() { releaseDeviceTexture(); }

// The owner is tested apart from device_ because a failed upload leaves an owner with a null
// texture; clearing both lets the next getSDLTexture try again.
void Texture2D::releaseDeviceTexture() {
    if (device_) SDL_DestroyTexture(device_);
    if (deviceOwner_) deviceOwner_->forgetTexture(this);
    device_ = nullptr;
    deviceOwner_ = nullptr;
}

SDL_Texture* Texture2D::getSDLTexture(Renderer& renderer) {
    if (deviceOwner_ == &renderer) return device_;
    releaseDeviceTexture();
    device_ = ensurePixels() ? SDL_CreateTexture(renderer.getSDLRenderer(), SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STATIC, width_, height_)
                             : nullptr;
    // A failed upload is remembered for this renderer: one log line, not one per frame.
    deviceOwner_ = &renderer;
    renderer.trackTexture(this);
    if (!device_) {
        log("Texture2D: cannot upload %dx%d texture '%s': %s", width_, height_, path_.c_str(), SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(device_, nullptr, image_.data(), image_.pitch());
    SDL_SetTextureScaleMode(device_, SDL_ScaleModeLinear);
    if (!path_.empty() && !keepPixels_) image_ = Image();
    return device_;
}

bool Texture2D::ensurePixels() const {
    if (!image_.empty()) return true;
    if (path_.empty()) return false;
    std::string error;
    Image again;
    // A file that now decodes to another size counts as a failure, since the upload and callers
    // rely on width_ and height_. `error` is empty in that case, which picks the log text.
    if (!again.loadFromFile(path_, &error) || again.getWidth() != width_ || again.getHeight() != height_) {
        log("Texture2D: cannot decode '%s' again: %s", path_.c_str(),
            error.empty() ? "its size changed" : error.c_str());
        return false;
    }
    image_ = std::move(again);
    return true;
}

// The reference is to the member itself: a later upload can empty it unless getOpaqueBounds has
// set keepPixels_.
const Image& Texture2D::getImage() const {
    ensurePixels();
    return image_;
}

Rect Texture2D::getOpaqueBounds(const Rect& region, float alphaThreshold) const {
    // Rounds outwards to whole pixels, then clips to the texture: x from 2.3 to 5.1 covers columns
    // 2 to 5.
    int x0 = std::max(0, static_cast<int>(std::floor(region.getMinX())));
    int y0 = std::max(0, static_cast<int>(std::floor(region.getMinY())));
    int x1 = std::min(getPixelsWide(), static_cast<int>(std::ceil(region.getMaxX())));
    int y1 = std::min(getPixelsHigh(), static_cast<int>(std::ceil(region.getMaxY())));
    // A threshold of 0.5 gives 127.5, so alpha 128 counts and 127 does not; at 1.0 no pixel can
    // pass.
    float limit = std::clamp(alphaThreshold, 0.0f, 1.0f) * 255.0f;
    keepPixels_ = true;
    ensurePixels();
    int minX = x1, minY = y1, maxX = x0 - 1, maxY = y0 - 1;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            if (image_.getPixel(x, y).a > limit) {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    if (maxX < minX) return Rect::ZERO;
    // The bounds are inclusive, hence the + 1: a single opaque pixel has minX equal to maxX and
    // width 1.
    return {static_cast<float>(minX), static_cast<float>(minY), static_cast<float>(maxX - minX + 1),
            static_cast<float>(maxY - minY + 1)};
}

}  // namespace engine
