/*
 * Wraps a cairo pixel surface with single ownership and offers two ways of working on it: drawing
 * through a cairo context, and direct reading or writing of its 32-bit pixels. Direct access is
 * preceded by a flush, and direct writing is followed by marking the surface dirty, so that cairo
 * and the raw memory agree. Pictures leave as PNG through libpng, singly or as a batch shared out
 * among threads.
 */
#include "tools/bake/Image.h"

#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <atomic>
#include <exception>
#include <filesystem>
#include <mutex>
#include <thread>
#include <stdexcept>
#include <utility>

namespace bake {

Image::Image(int width, int height) : width_(width), height_(height) {
    surface_ = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    // cairo reports failure through the status of the returned surface, not through a null
    // pointer.
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create image");
}

Image::~Image() { reset(); }

// The source is left with a null surface, so its destructor releases nothing; it may then only be
// destroyed or assigned to.
Image::Image(Image&& other) noexcept
    : width_(other.width_), height_(other.height_), surface_(std::exchange(other.surface_, nullptr)) {}

Image& Image::operator=(Image&& other) noexcept {
    if (this != &other) {
        reset();
        width_ = other.width_;
        height_ = other.height_;
        surface_ = std::exchange(other.surface_, nullptr);
    }
    return *this;
}

void Image::reset() {
    if (surface_) cairo_surface_destroy(surface_);
    surface_ = nullptr;
}

void Image::writePng(const std::string& path) const {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_flush(surface_);
    // Straight (not premultiplied) RGBA rows, as cairo itself would write them.
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    std::vector<unsigned char> rgba(static_cast<size_t>(width_) * height_ * 4);
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        unsigned char* out = rgba.data() + static_cast<size_t>(y) * width_ * 4;
        for (int x = 0; x < width_; ++x, out += 4) {
            // A pixel is one native-endian word with alpha in the top byte, then red, green and
            // blue; shifting keeps this independent of byte order.
            const uint32_t pixel = row[x];
            const uint32_t alpha = pixel >> 24;
            const uint32_t colour[3] = {(pixel >> 16) & 0xff, (pixel >> 8) & 0xff, pixel & 0xff};
            // Undoes the premultiplication, rounding to nearest: alpha 128 with a stored 64 gives
            // (16320 + 64) / 128 = 128. Alpha 0 has no colour to recover and would divide by zero.
            for (int c = 0; c < 3; ++c)
                out[c] = alpha ? static_cast<unsigned char>((colour[c] * 255 + alpha / 2) / alpha) : 0;
            out[3] = static_cast<unsigned char>(alpha);
        }
    }
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // A libpng error jumps back here with a nonzero value, which makes ok false and leads to the
    // cleanup below. Create no object with a destructor between here and png_write_end, as the
    // jump would skip it.
    bool ok = png && info && setjmp(png_jmpbuf(png)) == 0;
    if (ok) {
        png_init_io(png, file);
        png_set_IHDR(png, info, width_, height_, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // Unfiltered rows decode several times faster than the adaptive filters' and, for
        // pictures with this much empty or flat area, compress about as well.
        png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
        png_set_compression_level(png, 9);
        png_write_info(png, info);
        for (int y = 0; y < height_; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * width_ * 4);
        png_write_end(png, info);
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // fclose stands first so that the file is closed on failure too; its result also reveals
    // buffered data that could not be written.
    if (std::fclose(file) != 0 || !ok) throw std::runtime_error("cannot write " + path);
}

void Image::paste(const Image& source, double x, double y, double scale) {
    cairo_t* cr = context();
    // Translating before scaling keeps x and y in target pixels. Painting blends over what is
    // there, unlike pasteWithBorder, which replaces pixels, transparent ones included.
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    if (scale != 1.0) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void Image::pasteWithBorder(const Image& source, int x, int y, int border) {
    pasteWithBorder(source, 0, 0, source.width_, source.height_, x, y, border);
}

void Image::pasteWithBorder(const Image& source, int fromX, int fromY, int width, int height, int x, int y,
                            int border) {
    cairo_surface_flush(surface_);
    cairo_surface_flush(source.surface_);
    const unsigned char* from = cairo_image_surface_get_data(source.surface_);
    const int fromStride = cairo_image_surface_get_stride(source.surface_);
    unsigned char* to = cairo_image_surface_get_data(surface_);
    const int toStride = cairo_image_surface_get_stride(surface_);
    // The loops are cut to the target, and the clamps turn border positions into the nearest
    // source pixel. With x = 5, width 10 and border 2, column 3 reads source column 0 and column
    // 16 reads column 9. The part must be at least 1 x 1 and lie within the source.
    for (int ty = std::max(0, y - border); ty < std::min(height_, y + height + border); ++ty) {
        const int sy = fromY + std::clamp(ty - y, 0, height - 1);
        const auto* sourceRow = reinterpret_cast<const uint32_t*>(from + sy * fromStride);
        auto* row = reinterpret_cast<uint32_t*>(to + ty * toStride);
        for (int tx = std::max(0, x - border); tx < std::min(width_, x + width + border); ++tx)
            row[tx] = sourceRow[fromX + std::clamp(tx - x, 0, width - 1)];
    }
    cairo_surface_mark_dirty(surface_);
}

std::array<int, 4> Image::inkBounds() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    const int stride = cairo_image_surface_get_stride(surface_);
    // Starting values are reversed, so the first inked pixel sets all four; right stays -1 if
    // there is none.
    int left = width_, top = height_, right = -1, bottom = -1;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        for (int x = 0; x < width_; ++x)
            if (row[x] >> 24) {
                left = std::min(left, x), right = std::max(right, x);
                top = std::min(top, y), bottom = std::max(bottom, y);
            }
    }
    if (right < 0) return {0, 0, 0, 0};
    return {left, top, right - left + 1, bottom - top + 1};
}

void writePngs(const std::vector<std::pair<const Image*, std::string>>& jobs) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        // The atomic increment hands each index to exactly one thread.
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i].first->writePng(jobs[i].second);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                // Only the first failure is kept, and the remaining jobs still run.
                if (!failure) failure = std::current_exception();
            }
        }
    };
    // hardware_concurrency may return 0, hence the lower limit of one; the calling thread counts
    // as a worker too.
    unsigned count = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(jobs.size())));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so all must finish before it returns or
    // throws.
    for (auto& thread : threads) thread.join();
    if (failure) std::rethrow_exception(failure);
}

double Image::coverage() const {
    cairo_surface_flush(surface_);
    const unsigned char* data = cairo_image_surface_get_data(surface_);
    int stride = cairo_image_surface_get_stride(surface_);
    long inked = 0;
    for (int y = 0; y < height_; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(data + y * stride);
        // Alpha 128 counts as ink, 127 does not.
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) > 127) ++inked;
    }
    return width_ && height_ ? double(inked) / (double(width_) * height_) : 0.0;
}

}  // namespace bake
