#include "tools/bake/Image.h"

#include <algorithm>
#include <cstdint>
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
    if (cairo_surface_status(surface_) != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot create image");
}

Image::~Image() { reset(); }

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
    if (cairo_surface_write_to_png(surface_, path.c_str()) != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error("cannot write " + path);
}

void Image::paste(const Image& source, double x, double y, double scale) {
    cairo_t* cr = context();
    cairo_translate(cr, x, y);
    cairo_scale(cr, scale, scale);
    cairo_set_source_surface(cr, source.surface(), 0, 0);
    if (scale != 1.0) cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_GOOD);
    cairo_paint(cr);
    cairo_destroy(cr);
}

void Image::pasteWithBorder(const Image& source, int x, int y, int border) {
    cairo_surface_flush(surface_);
    cairo_surface_flush(source.surface_);
    const unsigned char* from = cairo_image_surface_get_data(source.surface_);
    const int fromStride = cairo_image_surface_get_stride(source.surface_);
    unsigned char* to = cairo_image_surface_get_data(surface_);
    const int toStride = cairo_image_surface_get_stride(surface_);
    for (int ty = std::max(0, y - border); ty < std::min(height_, y + source.height_ + border); ++ty) {
        const int sy = std::clamp(ty - y, 0, source.height_ - 1);
        const auto* sourceRow = reinterpret_cast<const uint32_t*>(from + sy * fromStride);
        auto* row = reinterpret_cast<uint32_t*>(to + ty * toStride);
        for (int tx = std::max(0, x - border); tx < std::min(width_, x + source.width_ + border); ++tx)
            row[tx] = sourceRow[std::clamp(tx - x, 0, source.width_ - 1)];
    }
    cairo_surface_mark_dirty(surface_);
}

void writePngs(const std::vector<std::pair<const Image*, std::string>>& jobs) {
    std::atomic<size_t> next{0};
    std::exception_ptr failure;
    std::mutex failureLock;
    auto work = [&] {
        for (size_t i; (i = next++) < jobs.size();) {
            try {
                jobs[i].first->writePng(jobs[i].second);
            } catch (...) {
                std::lock_guard<std::mutex> lock(failureLock);
                if (!failure) failure = std::current_exception();
            }
        }
    };
    unsigned count = std::max(1u, std::min(std::thread::hardware_concurrency(), unsigned(jobs.size())));
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < count; ++t) threads.emplace_back(work);
    work();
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
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) > 127) ++inked;
    }
    return width_ && height_ ? double(inked) / (double(width_) * height_) : 0.0;
}

}  // namespace bake
