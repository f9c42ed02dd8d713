/*
 * Finds a stretched copy by key or, on a miss, renders one into a target texture and stores it.
 * The frame counter advanced by endFrame is the clock that ages entries, and bytes_ follows the
 * sum of their sizes through get, drop and clear. Eviction happens in endFrame, not in get, so a
 * returned texture stays usable until the frame ends or clear runs, and bytes_ may pass the budget
 * in between.
 */
#include "engine/render/StretchCache.h"

#include <algorithm>
#include <vector>

namespace engine {

std::size_t StretchCache::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<std::uint64_t>()(k.serial);
    for (int v : {k.x, k.y, k.w, k.h, k.flip, k.width, k.height}) h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

SDL_Texture* StretchCache::get(SDL_Texture* texture, std::uint64_t serial, const SDL_Rect& source,
                               SDL_RendererFlip flip, int width, int height) {
    const Key key{serial, source.x, source.y, source.w, source.h, static_cast<int>(flip), width, height};
    if (auto at = entries_.find(key); at != entries_.end()) {
        at->second.lastUsed = frame_;
        return at->second.texture;
    }
    // The format of SDL's own scratch surface: the texture's own for a plain stretch, the
    // rotation code's for a mirrored one; the blend that follows rounds by format.
    Uint32 format = SDL_PIXELFORMAT_ARGB8888;
    if (flip == SDL_FLIP_NONE && SDL_QueryTexture(texture, &format, nullptr, nullptr, nullptr) != 0) return nullptr;
    SDL_Texture* stretched = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_TARGET, width, height);
    if (!stretched) return nullptr;
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, stretched) != 0) {
        // Not yet in entries_, so nothing else would free it.
        SDL_DestroyTexture(stretched);
        return nullptr;
    }
    // A raw copy: blending or tint here would be baked into the stored pixels and then applied a
    // second time when the copy is drawn. The settings stay on `texture` afterwards.
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    const SDL_Rect whole{0, 0, width, height};
    SDL_RenderCopyEx(renderer_, texture, &source, &whole, 0.0, nullptr, flip);
    SDL_SetRenderTarget(renderer_, previous);
    // Counted as 4 bytes a pixel whatever the format: 256 x 128 is 131072 bytes.
    const std::size_t bytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4u;
    entries_.emplace(key, Entry{stretched, bytes, frame_});
    bytes_ += bytes;
    return stretched;
}

void StretchCache::drop(std::unordered_map<Key, Entry, KeyHash>::iterator at) {
    SDL_DestroyTexture(at->second.texture);
    bytes_ -= at->second.bytes;
    entries_.erase(at);
}

void StretchCache::endFrame() {
    ++frame_;
    // Looked over every few frames: an entry costs nothing while it waits.
    if (frame_ % 16 != 0 && bytes_ <= kBudgetBytes) return;
    for (auto at = entries_.begin(); at != entries_.end();) {
        // Taken first, because drop erases `at` and that invalidates it alone.
        auto next = std::next(at);
        // An entry last used in frame 10 is still kept at 100 and is too old from 101; within
        // budget, the next look is at frame 112.
        if (frame_ - at->second.lastUsed > kIdleFrames) drop(at);
        at = next;
    }
    if (bytes_ <= kBudgetBytes) return;
    // Holds copies of the keys, since dropping entries would leave references into the map
    // dangling. Entries used in the frame just ended sort last but can go too.
    std::vector<std::pair<unsigned long, Key>> byAge;
    for (const auto& [key, entry] : entries_) byAge.emplace_back(entry.lastUsed, key);
    std::sort(byAge.begin(), byAge.end(), [](const auto& l, const auto& r) { return l.first < r.first; });
    for (const auto& [used, key] : byAge) {
        if (bytes_ <= kBudgetBytes) break;
        drop(entries_.find(key));
    }
}

void StretchCache::clear() {
    for (auto& [key, entry] : entries_) SDL_DestroyTexture(entry.texture);
    entries_.clear();
    bytes_ = 0;
}

}  // namespace engine
