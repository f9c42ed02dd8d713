/*
 * Creates, decodes, converts, edits and saves pictures held as one tightly packed RGBA buffer.
 * Loading looks at the file's first bytes: a PNG goes through libpng when that is built in, and
 * other input goes through SDL_image and fromSurface. Pixel access relies on the buffer holding
 * exactly width x height x 4 bytes, so whatever changes the size must change the buffer with it.
 */
#include "engine/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#if ORBLING_HAVE_LIBPNG
#include <png.h>
#endif

namespace engine {

// Negative sides become 0, giving an empty image. The cast to size_t comes before the
// multiplication so that large sizes do not overflow int. The vector starts out zeroed, which
// already is transparent black, so that fill is skipped.
Image::Image(int width, int height, Color4B fill)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<std::size_t>(width_) * height_ * 4) {
    if (fill != Color4B(0, 0, 0, 0)) fillRect(0, 0, width_, height_, fill);
}

namespace {

// The first 24 bytes of a PNG file: its signature and the start of its header (width, height).
bool readPNGHead(const std::string& path, unsigned char (&head)[24]) {
    static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // A file shorter than 24 bytes fails here too, so callers can read the whole head after a true
    // result.
    bool png = std::fread(head, 1, sizeof head, file) == sizeof head && std::memcmp(head, kSignature, 8) == 0;
    std::fclose(file);
    return png;
}

#if ORBLING_HAVE_LIBPNG
// A PNG decoded by libpng straight into `pixels`, converted to RGBA on the way. False, with
// `error` set, when the file is not a readable PNG.
bool decodePNG(const std::string& path, int& width, int& height, std::vector<std::uint8_t>& pixels,
               std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    bool ok = png_image_begin_read_from_stdio(&png, file) != 0;
    if (ok) {
        // The format is set after the header has been read, since that step fills in the file's
        // own format, and before PNG_IMAGE_SIZE, which depends on it. The row stride of 0 below
        // asks for rows without padding.
        png.format = PNG_FORMAT_RGBA;
        pixels.resize(PNG_IMAGE_SIZE(png));
        ok = png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr) != 0;
    }
    if (!ok) {
        error = png.message;
        pixels.clear();
    } else {
        width = static_cast<int>(png.width);
        height = static_cast<int>(png.height);
    }
    png_image_free(&png);
    std::fclose(file);
    return ok;
}

#endif

}  // namespace

bool Image::readPNGSize(const std::string& path, int& width, int& height) {
    unsigned char head[24];
    if (!readPNGHead(path, head)) return false;
    // PNG stores numbers with the high byte first: the bytes 0, 0, 2, 128 give 2 * 256 + 128 =
    // 640. The width starts at byte 16 and the height at byte 20.
    auto big = [&head](int at) {
        return (std::uint32_t(head[at]) << 24) | (std::uint32_t(head[at + 1]) << 16) |
               (std::uint32_t(head[at + 2]) << 8) | head[at + 3];
    };
    // Beyond any real picture; keeps width x height x 4 in range for callers.
    constexpr std::uint32_t kLargest = 1u << 20;
    width = static_cast<int>(std::min(big(16), kLargest));
    height = static_cast<int>(std::min(big(20), kLargest));
    return true;
}

// The caller keeps ownership of `surface`; just the converted copy is freed here.
Image Image::fromSurface(SDL_Surface* surface) {
    Image image;
    SDL_Surface* rgba = surface ? SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (!rgba) return image;
    image = Image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because an SDL surface may pad its rows, while the image's rows follow
    // each other directly.
    for (int row = 0; row < image.height_; ++row)
        std::memcpy(image.pixels_.data() + static_cast<std::size_t>(row) * image.pitch(),
                    static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::size_t>(row) * rgba->pitch,
                    static_cast<std::size_t>(image.pitch()));
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}

bool Image::loadFromFile(const std::string& path, std::string* error) {
    *this = Image();
#if ORBLING_HAVE_LIBPNG
    unsigned char head[24];
    // The content decides, not the file name. A PNG that fails to decode is not tried again with
    // SDL_image, and the size stays 0 x 0 because decodePNG sets it on success alone.
    if (readPNGHead(path, head)) {
        std::string problem;
        if (decodePNG(path, width_, height_, pixels_, problem)) return true;
        if (error) *error = problem;
        return false;
    }
#endif
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        if (error) *error = IMG_GetError();
        return false;
    }
    *this = fromSurface(loaded);
    SDL_FreeSurface(loaded);
    if (empty() && error) *error = SDL_GetError();
    return !empty();
}

bool Image::savePNG(const std::string& path) const {
    if (empty()) return false;
    // The surface borrows the pixels without copying them, so it must be freed while the image is
    // still alive. The const_cast serves SDL's signature; saving just reads.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(pixels_.data()), width_,
                                                              height_, 32, pitch(), SDL_PIXELFORMAT_RGBA32);
    if (!surface) return false;
    bool ok = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    return ok;
}

Color4B Image::getPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return {0, 0, 0, 0};
    const std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(y) * width_ + x) * 4;
    p[0] = color.r, p[1] = color.g, p[2] = color.b, p[3] = color.a;
}

void Image::fillRect(int x, int y, int w, int h, Color4B color) {
    // The rectangle is cut to the image before writing: x = -2 and w = 5 fill columns 0 to 2. The
    // rows are limited the same way in the loop.
    const int x0 = std::max(x, 0), x1 = std::min(x + w, width_);
    if (x1 <= x0) return;
    const std::uint8_t rgba[4] = {color.r, color.g, color.b, color.a};
    for (int row = std::max(y, 0); row < std::min(y + h, height_); ++row) {
        std::uint8_t* p = pixels_.data() + (static_cast<std::size_t>(row) * width_ + x0) * 4;
        for (int col = x0; col < x1; ++col, p += 4) std::memcpy(p, rgba, 4);
    }
}

}  // namespace engine
