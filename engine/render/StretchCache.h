// StretchCache: pictures stretched once to the size they are shown at, for SDL's software
// renderer. That renderer stretches a blended or tinted picture anew on every draw (bilinear,
// into a scratch surface it allocates each time) and only then blends it in; the stretching is
// most of a frame's cost. Here the stretched (and mirrored) part of a texture is kept in a
// texture of the drawn size, so a draw is a plain unscaled blend, which is also exact when clipped.
// The pixels are those the renderer's own stretch gives, so frames look the same.
// Entries are keyed by the texture's serial, the source rectangle, the mirroring and the drawn
// size. One unused for a while, or the least recently used while the cache is over its budget,
// is dropped. The cache belongs to one SDL renderer and must be cleared before that goes.
#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <unordered_map>

namespace engine {

class StretchCache {
public:
    // Bytes of stretched pixels kept at most.
    static constexpr std::size_t kBudgetBytes = 32u << 20;
    // Frames an entry may go unused before it is dropped.
    static constexpr unsigned long kIdleFrames = 90;

    // Whether a picture drawn `width` x `height` pixels is small enough to keep (half the budget).
    static bool fits(int width, int height) {
        return static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u <= kBudgetBytes / 2;
    }

    explicit StretchCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~StretchCache() { clear(); }
    StretchCache(const StretchCache&) = delete;
    StretchCache& operator=(const StretchCache&) = delete;

    // `source` (texture pixels) of `texture`, mirrored by `flip`, stretched to `width` x `height`;
    // made on first use with the render target switched to it and back. Null when SDL cannot
    // make it.
    SDL_Texture* get(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& source, SDL_RendererFlip flip,
                     int width, int height);
    // Ends a frame: drops what went unused too long, then the least recently used while over budget.
    void endFrame();
    void clear();
    std::size_t getBytes() const { return bytes_; }
    std::size_t getEntryCount() const { return entries_.size(); }

private:
    struct Key {
        std::uint64_t serial;
        int x, y, w, h, flip, width, height;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };
    struct Entry {
        SDL_Texture* texture;
        std::size_t bytes;
        unsigned long lastUsed;
    };
    void drop(std::unordered_map<Key, Entry, KeyHash>::iterator at);

    SDL_Renderer* renderer_;
    std::unordered_map<Key, Entry, KeyHash> entries_;
    std::size_t bytes_ = 0;
    unsigned long frame_ = 0;
};

}  // namespace engine
