// Texture2D: a picture that can be drawn. It keeps its decoded pixels (so the picture can be
// uploaded again to a new renderer and its alpha can be read) and uploads them to the SDL
// renderer that first draws it. A texture may outlive a renderer: the renderer drops its
// device copy when it goes, and the next renderer uploads the pixels again.
// Sizes are in pixels; one pixel is one design point.
#pragma once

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

    int getPixelsWide() const { return image_.getWidth(); }
    int getPixelsHigh() const { return image_.getHeight(); }
    Size getContentSize() const { return {static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh())}; }
    // The file it was loaded from, "" for a texture made in memory.
    const std::string& getPath() const { return path_; }
    const Image& getImage() const { return image_; }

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

    Image image_;
    std::string path_;
    Renderer* deviceOwner_ = nullptr;
    SDL_Texture* device_ = nullptr;
};

}  // namespace engine
