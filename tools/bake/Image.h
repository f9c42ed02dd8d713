// Image: an owned cairo ARGB image surface with its drawing context.
#pragma once

#include <cairo.h>

#include <array>
#include <string>
#include <utility>
#include <vector>

namespace bake {

class Image {
public:
    Image(int width, int height);
    ~Image();
    Image(Image&& other) noexcept;
    Image& operator=(Image&& other) noexcept;
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    int width() const { return width_; }
    int height() const { return height_; }
    cairo_surface_t* surface() const { return surface_; }
    // A fresh context on the surface; the caller destroys it.
    cairo_t* context() const { return cairo_create(surface_); }

    // Writes the picture as PNG, creating the parent directories; throws on failure.
    void writePng(const std::string& path) const;
    // Copies `source` with its top-left corner at (x, y), scaled by `scale`.
    void paste(const Image& source, double x, double y, double scale = 1.0);
    // Copies `source` unscaled with its top-left corner at (x, y) and repeats its outermost rows
    // and columns `border` pixels outwards, so that a filtered sample at the copy's edge sees the
    // edge's own colour rather than what lies beside it.
    void pasteWithBorder(const Image& source, int x, int y, int border);
    // The same for the `width` x `height` part of `source` whose top-left corner is (fromX, fromY).
    void pasteWithBorder(const Image& source, int fromX, int fromY, int width, int height, int x, int y, int border);
    // The smallest rectangle holding every pixel that is not wholly transparent, as x, y, width,
    // height; all zero for a wholly transparent picture.
    std::array<int, 4> inkBounds() const;
    // Fraction of pixels whose alpha is above half; used to check that a picture holds ink.
    double coverage() const;

private:
    void reset();

    int width_ = 0;
    int height_ = 0;
    cairo_surface_t* surface_ = nullptr;
};

// Writes several pictures at once, on as many threads as the machine has cores (PNG compression
// is most of the bake's time); throws the first failure.
void writePngs(const std::vector<std::pair<const Image*, std::string>>& jobs);

}  // namespace bake
