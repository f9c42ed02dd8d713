// Image: a picture in memory, RGBA with 8 bits per channel, rows from top to bottom and no
// padding between them. It is what PNG files decode into (on any thread), what textures upload
// and what frame read-back and screen capture produce. Pixel (0, 0) is the top-left corner.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Color4B.h"

struct SDL_Surface;

namespace engine {

class Image {
public:
    Image() = default;
    Image(int width, int height, Color4B fill = {0, 0, 0, 0});

    // Decodes a PNG (or any format SDL_image reads). Returns false, leaving this image empty and
    // `error` set, when the file cannot be read or decoded. Safe to call from a worker thread.
    bool loadFromFile(const std::string& path, std::string* error = nullptr);
    // The size a PNG file names in its header, without decoding it (each side at most 2^20);
    // false when the file is not a PNG.
    static bool readPNGSize(const std::string& path, int& width, int& height);
    // A copy of an SDL surface in any pixel format; empty when it cannot be converted.
    static Image fromSurface(SDL_Surface* surface);
    // Writes the image as PNG; false when the file cannot be written.
    bool savePNG(const std::string& path) const;

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    bool empty() const { return width_ == 0 || height_ == 0; }

    Color4B getPixel(int x, int y) const;
    void setPixel(int x, int y, Color4B color);
    void fillRect(int x, int y, int w, int h, Color4B color);

    std::uint8_t* data() { return pixels_.data(); }
    const std::uint8_t* data() const { return pixels_.data(); }
    int pitch() const { return width_ * 4; }

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint8_t> pixels_;
};

}  // namespace engine
