// Texture2D: a picture that can be drawn. It uploads its decoded pixels to the SDL renderer that
// first draws it. A texture loaded from a file then lets its own copy of the pixels go (the
// device has them) and decodes the file again on the rare occasions it needs them: an upload
// to another renderer, or its pixels asked for. Once its alpha is read (clipping stencils read it
// on every frame) it keeps them. A texture made in memory always keeps its pixels.
// A texture may outlive a renderer: the renderer drops its device copy when it goes, and the
// next renderer uploads the pixels again.
// Sizes are in pixels; one pixel is one design point.
#pragma once

#include <cstdint>
#include <string>

#include "engine/base/Rect.h"
#include "engine/base/Ref.h"
#include "engine/base/Size.h"
#include "engine/render/Image.h"

struct SDL_Texture;

namespace engine {

class Renderer;

class Texture2D : public Ref {
public:
    // An autoreleased texture holding `image`; null for an empty image.
    static Texture2D* createWithImage(Image image, const std::string& path = "");
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())}; }
    // Unique to this texture for the life of the process (unlike its address, never reused), so
    // that a frame can be told from the last one by what it draws.
    std::uint64_t getSerial() const { return serial_; }
    // The file it was loaded from, "" for a texture made in memory.
    const std::string& getPath() const { return path_; }
    // The pixels (decoded again from the file when they were let go); empty if that fails.
    const Image& getImage() const;
    // Whether this texture holds its own copy of the pixels right now.
    bool hasPixels() const { return !image_.empty(); }

    // The smallest rectangle inside `region` (texture pixels, top-left origin) holding every
    // pixel whose alpha is above `alphaThreshold` (0..1); a zero-size rectangle when none is.
    Rect getOpaqueBounds(const Rect& region, float alphaThreshold) const;

    // The device texture for `renderer`, uploaded on first use; null when the upload fails.
    SDL_Texture* getSDLTexture(Renderer& renderer);

private:
    friend class Renderer;
    friend class Creator;
    Texture2D(Image image, std::string path);
    // Called by the owning renderer before it is destroyed.
    void releaseDeviceTexture();
    // Decodes the file again when the pixels were let go; false when they are not there.
    bool ensurePixels() const;

    std::uint64_t serial_;
    mutable Image image_;
    int width_ = 0, height_ = 0;
    std::string path_;
    mutable bool keepPixels_ = false;
    Renderer* deviceOwner_ = nullptr;
    SDL_Texture* device_ = nullptr;
};

}  // namespace engine
