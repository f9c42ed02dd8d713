/*
 * Collects a frame's triangles as commands in scene order, then draws them through SDL in order of
 * global z. Between beginFrame and endFrame, geometry is culled, cut to the top of the clip stack
 * and merged into the last command where its state matches. endFrame compares the result with the
 * frame before and, if something differs, maps it to output pixels and sends it out in batches;
 * present then shows it. On SDL's software renderer upright quads are copied from cached stretches
 * instead, and other geometry may be cut into smaller triangles.
 */
#include "engine/render/Renderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numeric>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/SoftwareCut.h"
#include "engine/render/StretchCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/DrawState.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Live renderers, oldest first; the last one is the active one.
std::vector<Renderer*>& liveRenderers() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

}  // namespace

SDL_Renderer* Renderer::createSDLRenderer(SDL_Window* window, bool softwareOnly) {
    // Set before the renderer is created, since SDL reads this hint at creation.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Renderer* renderer = nullptr;
    if (!softwareOnly) {
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
        if (!renderer) log("Renderer: no accelerated renderer (%s), using the software renderer", SDL_GetError());
    }
    // Reached when software was asked for or the accelerated attempt failed. The result can still
    // be null if this fails as well.
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) log("Renderer: cannot create a renderer: %s", SDL_GetError());
    return renderer;
}

// True when SDL draws through OpenGL but the driver's name is that of a known CPU rasteriser.
// SDL's GL backends have names starting with "opengl", which the rfind at position 0 tests. Where
// the name cannot be had, the answer is false.
bool Renderer::isGLOnTheCpu(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    if (!renderer || SDL_GetRendererInfo(renderer, &info) != 0 || std::string(info.name).rfind("opengl", 0) != 0)
        return false;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int kGlRenderer = 0x1F01;
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return false;
    const std::string driver(reinterpret_cast<const char*>(name));
    for (const char* cpu : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
        if (driver.find(cpu) != std::string::npos) return true;
    return false;
}

Renderer::Renderer(SDL_Renderer* sdlRenderer) : sdl_(sdlRenderer) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(sdl_, &info) == 0) software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // A white pixel stands in for a missing texture, so untextured geometry takes the same path
    // and shows its vertex colours unchanged.
    white_ = Texture2D::createWithImage(Image(1, 1, Color4B::WHITE));
    if (software_) stretches_ = std::make_unique<StretchCache>(sdl_);
    liveRenderers().push_back(this);
}

Renderer::~Renderer() {
    // Captures that are still waiting are failed first. Everything holding SDL textures then goes
    // before SDL_DestroyRenderer, which would destroy those textures itself and leave stale
    // pointers behind. The loop over `uploaded_` relies on each release taking its texture out of
    // the set.
    captures_.failAll();
    stretches_.reset();
    white_.reset();
    while (!uploaded_.empty()) (*uploaded_.begin())->releaseDeviceTexture();
    auto& live = liveRenderers();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    SDL_DestroyRenderer(sdl_);
}

Renderer* Renderer::getActive() {
    auto& live = liveRenderers();
    // The newest renderer is active; when it is destroyed, the one created before it takes over.
    return live.empty() ? nullptr : live.back();
}

Size Renderer::getOutputSize() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_, &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

// `viewport` is in output pixels and `designSize` in design points. Culling uses the area worked
// out in beginFrame, so a change made during a frame affects the mapping in endFrame but not what
// has been culled.
void Renderer::setViewport(const Rect& viewport, const Size& designSize) {
    viewport_ = viewport;
    designSize_ = designSize;
    viewportSet_ = true;
}

void Renderer::drawScene(Node* root) {
    beginFrame();
    if (root) root->visit(this, AffineTransform::IDENTITY, DrawState());
    endFrame();
}

void Renderer::beginFrame() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    clips_.clear();
    shown_ = viewportSet_ ? Rect(0, 0, designSize_.width, designSize_.height) : Rect(Vec2::ZERO, getOutputSize());
}

// Looks at the last command alone, because joining an earlier one would change the drawing order:
// textures A, A, B, A give three commands. The returned reference is valid until the next command
// is added.
Renderer::Command& Renderer::openCommand(float globalZ, Texture2D* texture, BlendMode blend) {
    if (!commands_.empty()) {
        Command& last = commands_.back();
        if (last.globalZ == globalZ && last.texture == texture && last.blend == blend) return last;
    }
    commands_.push_back({globalZ, texture, blend, static_cast<std::uint32_t>(vertices_.size()), 0,
                         static_cast<std::uint32_t>(indices_.size()), 0});
    return commands_.back();
}

void Renderer::addQuad(float globalZ, Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]) {
    // Two triangles sharing the diagonal from corner 1 to corner 2, for corners given as
    // bottom-left, bottom-right, top-left, top-right.
    static constexpr int kQuadIndices[6] = {0, 1, 2, 2, 1, 3};
    addTriangles(globalZ, texture, blend, quad, 4, kQuadIndices, 6);
}

void Renderer::addTriangles(float globalZ, Texture2D* texture, BlendMode blend, const Vertex* vertices,
                            std::size_t vertexCount, const int* indices, std::size_t indexCount) {
    if (!clips_.empty() && clips_.back().isNothing()) return;
    // Checked before openCommand, so geometry off the screen neither opens a command nor splits a
    // run that could be merged.
    if (vertexCount == 0 || outsideShownArea(vertices, vertexCount)) return;
    Command& command = openCommand(globalZ, texture ? texture : white_.get(), blend);
    if (!clips_.empty() && !clips_.back().isEverything()) {
        addClipped(command, vertices, indices, indexCount);
        return;
    }
    // Indices count from the command's first vertex, not from the start of `vertices_`: a second
    // quad in a command becomes 4, 5, 6, 6, 5, 7.
    int base = static_cast<int>(command.vertexCount);
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (std::size_t i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
    command.vertexCount += static_cast<std::uint32_t>(vertexCount);
    command.indexCount += static_cast<std::uint32_t>(indexCount);
}

// Compares the bounding box of the vertices with the shown area, so a slanted shape near a corner
// may be kept although it is not visible. Touching the edge counts as shown. Needs at least one
// vertex.
bool Renderer::outsideShownArea(const Vertex* vertices, std::size_t vertexCount) const {
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (std::size_t i = 1; i < vertexCount; ++i) {
        minX = std::min(minX, vertices[i].position.x), maxX = std::max(maxX, vertices[i].position.x);
        minY = std::min(minY, vertices[i].position.y), maxY = std::max(maxY, vertices[i].position.y);
    }
    return maxX < shown_.getMinX() || minX > shown_.getMaxX() || maxY < shown_.getMinY() || minY > shown_.getMaxY();
}

void Renderer::addClipped(Command& command, const Vertex* vertices, const int* indices, std::size_t indexCount) {
    std::vector<Vertex> triangle(3);
    for (std::size_t i = 0; i + 2 < indexCount; i += 3) {
        for (int k = 0; k < 3; ++k) triangle[k] = vertices[indices[i + k]];
        // Each triangle of a part gets vertices of its own: SDL's software renderer draws two
        // triangles sharing a diagonal of an upright rectangle as a rectangle, rounded unlike
        // the triangles around it, which opens or doubles a seam where the parts meet.
        clips_.back().clipPolygon(triangle, [&](const std::vector<Vertex>& part) {
            // A convex part is split into a fan around its first vertex: five vertices give
            // (0,1,2), (0,2,3) and (0,3,4), which is 3 * (5 - 2) = 9 indices.
            for (std::size_t k = 1; k + 1 < part.size(); ++k)
                for (const Vertex* v : {&part[0], &part[k], &part[k + 1]}) {
                    // The count before the increment is the position the vertex pushed next takes
                    // within the command.
                    indices_.push_back(static_cast<int>(command.vertexCount++));
                    vertices_.push_back(*v);
                }
            command.indexCount += static_cast<std::uint32_t>(3 * (part.size() - 2));
        });
    }
}

void Renderer::pushClip(const ClipRegion& region) {
    // Stored already intersected with the regions below it, so drawing has to look at the top
    // entry alone, and popping restores the outer clip.
    clips_.push_back(clips_.empty() ? region : clips_.back().intersect(region));
}

void Renderer::popClip() {
    if (!clips_.empty()) clips_.pop_back();
}

// Sizes and settings are compared before the vertex data, so most changes are found cheaply. A
// waiting capture forces a redraw, because captures are served at the end of a drawn frame.
bool Renderer::sameAsLastFrame(const Rect& viewport, const Size& design, const Size& output) const {
    if (!lastFrameValid_ || captures_.hasPending() || commands_.size() != lastCommands_.size() ||
        vertices_.size() != lastVertices_.size() || indices_ != lastIndices_ || !(viewport == lastViewport_) ||
        !(design == lastDesign_) || !(output == lastOutput_))
        return false;
    for (std::size_t i = 0; i < commands_.size(); ++i) {
        const Command& c = commands_[i];
        // Textures are compared by serial, not by pointer, since a new texture may get the address
        // of one that was freed.
        if (!(lastCommands_[i] ==
              DrawnCommand{c.globalZ, c.texture->getSerial(), c.blend, c.vertexCount, c.indexCount}))
            return false;
    }
    // Without padding there are no stray bytes that could make equal vertices differ. Values that
    // are equal but stored differently, such as 0 and -0, merely cause a redraw.
    static_assert(sizeof(Vertex) == 2 * sizeof(Vec2) + sizeof(Color4B), "vertices compare as bytes");
    return vertices_.empty() ||
           std::memcmp(vertices_.data(), lastVertices_.data(), vertices_.size() * sizeof(Vertex)) == 0;
}

void Renderer::rememberFrame(const Rect& viewport, const Size& design, const Size& output) {
    lastCommands_.clear();
    for (const Command& c : commands_)
        lastCommands_.push_back({c.globalZ, c.texture->getSerial(), c.blend, c.vertexCount, c.indexCount});
    lastVertices_ = vertices_;
    lastIndices_ = indices_;
    lastViewport_ = viewport;
    lastDesign_ = design;
    lastOutput_ = output;
    lastFrameValid_ = true;
}

void Renderer::endFrame() {
    Size output = getOutputSize();
    Rect viewport = viewportSet_ ? viewport_ : Rect(0, 0, output.width, output.height);
    Size design = viewportSet_ ? designSize_ : output;
    lastFrameDrawn_ = !sameAsLastFrame(viewport, design, output);
    // Nothing is sent to SDL for an unchanged frame, and present then has nothing to show either.
    if (!lastFrameDrawn_) return;
    rememberFrame(viewport, design, output);
    ++drawnFrames_;
    drawnSincePresent_ = true;
    // Output pixels per design point: a 480 x 320 design in a 960 x 640 viewport gives 2 and 2. A
    // point at y = 300 then lands (320 - 300) * 2 = 40 pixels below the viewport's top, since
    // design y points up and output y down.
    float sx = design.width > 0 ? viewport.size.width / design.width : 1.0f;
    float sy = design.height > 0 ? viewport.size.height / design.height : 1.0f;

    SDL_RenderSetClipRect(sdl_, nullptr);
    SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_);
    SDL_Rect clip{static_cast<int>(std::lround(viewport.origin.x)), static_cast<int>(std::lround(viewport.origin.y)),
                  static_cast<int>(std::lround(viewport.size.width)),
                  static_cast<int>(std::lround(viewport.size.height))};
    // Set after the clear, so the area outside the viewport stays black whatever the scene draws
    // beyond its edges.
    SDL_RenderSetClipRect(sdl_, &clip);

    // Indices are sorted rather than commands, so `commands_` keeps its scene order. The sort is
    // stable because commands of equal z must stay in that order, and it is skipped when the order
    // is already right.
    order_.resize(commands_.size());
    std::iota(order_.begin(), order_.end(), 0u);
    auto byZ = [this](std::uint32_t l, std::uint32_t r) { return commands_[l].globalZ < commands_[r].globalZ; };
    if (!std::is_sorted(order_.begin(), order_.end(), byZ)) std::stable_sort(order_.begin(), order_.end(), byZ);

    lastDrawCalls_ = 0;
    batchVertices_.clear();
    batchIndices_.clear();
    Texture2D* batchTexture = nullptr;
    BlendMode batchBlend = BlendMode::Normal;
    for (std::uint32_t index : order_) {
        const Command& command = commands_[index];
        // A command stays empty when clipping removed all its triangles. Skipping it here keeps it
        // from ending the current batch.
        if (command.indexCount == 0) continue;
        // A change of texture or blend mode ends the batch; a change of z does not. Sorted
        // commands with textures A, A, B therefore make two draw calls, even if the first two
        // differ in z. `batchCopied_` covers batches whose quads were copied and left no geometry.
        if ((!batchIndices_.empty() || batchCopied_) &&
            (command.texture != batchTexture || command.blend != batchBlend))
            flush(batchTexture, batchBlend);
        batchTexture = command.texture;
        batchBlend = command.blend;
        if (stretches_ && SoftwareCut::allUprightQuads(&vertices_[command.firstVertex], &indices_[command.firstIndex],
                                                       command.indexCount)) {
            copyQuads(command, viewport, design, sx, sy);
            continue;
        }
        appendToBatch(
            command,
            [&](const Vertex& in) {
                SDL_FPoint at{viewport.origin.x + in.position.x * sx,
                              viewport.origin.y + (design.height - in.position.y) * sy};
                // SDL's software rasteriser cuts vertex positions down to whole pixels; rounding
                // them first makes it cover the pixels whose centres are inside, as GL does.
                if (software_) at = {std::round(at.x), std::round(at.y)};
                return SDL_Vertex{at, {in.color.r, in.color.g, in.color.b, in.color.a}, {in.texCoord.x, in.texCoord.y}};
            },
            std::max(sx, sy));
    }
    // The loop flushes on a change of state, so the last batch is still open here.
    if (!batchIndices_.empty() || batchCopied_) flush(batchTexture, batchBlend);
    SDL_RenderSetClipRect(sdl_, nullptr);
    if (stretches_) stretches_->endFrame();
    // Read back before present, while the back buffer still holds this frame.
    if (captures_.hasPending()) captures_.run(readPixels());
}

// The quads as SDL's software renderer draws upright quads (a rectangle copy from the texture
// rectangle under the top-left and bottom-right corners, mirrored where those run backwards),
// but with the stretch taken from the cache. A quad SDL would not copy goes to the batch.
void Renderer::copyQuads(const Command& command, const Rect& viewport, const Size& design, float sx, float sy) {
    // Without a device texture the whole command is skipped.
    SDL_Texture* device = command.texture->getSDLTexture(*this);
    if (!device) return;
    const float texW = static_cast<float>(command.texture->getPixelsWide());
    const float texH = static_cast<float>(command.texture->getPixelsHigh());
    const SDL_BlendMode mode = command.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    const Vertex* vertices = &vertices_[command.firstVertex];
    const int* indices = &indices_[command.firstIndex];
    // Six indices make a quad, and the first of them names the first of its four consecutive
    // vertices. This holds for commands that passed allUprightQuads.
    for (std::uint32_t i = 0; i < command.indexCount; i += 6) {
        const Vertex* corner = &vertices[indices[i]];
        // Output pixels of the four corners (bottom-left, bottom-right, top-left, top-right).
        float x[4], y[4];
        for (int k = 0; k < 4; ++k) {
            x[k] = std::round(viewport.origin.x + corner[k].position.x * sx);
            y[k] = std::round(viewport.origin.y + (design.height - corner[k].position.y) * sy);
        }
        int a = 0, b = 0;  // top-left and bottom-right in output pixels
        // Mirroring or a quarter turn changes which vertex is at the top left, so the corners are
        // found by position. Mirrored in x, with output x of 10, 0, 10, 0 and y of 20, 20, 0, 0,
        // `a` ends at 3 and `b` at 0.
        for (int k = 1; k < 4; ++k) {
            if (x[k] <= x[a] && y[k] <= y[a]) a = k;
            if (x[k] >= x[b] && y[k] >= y[b]) b = k;
        }
        SDL_Rect source{static_cast<int>(corner[a].texCoord.x * texW), static_cast<int>(corner[a].texCoord.y * texH), 0,
                        0};
        source.w = static_cast<int>(corner[b].texCoord.x * texW - static_cast<float>(source.x));
        source.h = static_cast<int>(corner[b].texCoord.y * texH - static_cast<float>(source.y));
        const SDL_Rect target{static_cast<int>(x[a]), static_cast<int>(y[a]), static_cast<int>(x[b] - x[a]),
                              static_cast<int>(y[b] - y[a])};
        if (target.w == 0 || target.h == 0) continue;
        // The texture rectangle can shrink to nothing when cut to whole pixels: in a texture one
        // pixel wide, coordinates 0.25 to 0.75 give x = 0 and w = 0. Such a quad is drawn as
        // geometry, at the same rounded corners.
        if (source.w == 0 || source.h == 0) {
            static constexpr int kQuad[6] = {0, 1, 2, 2, 1, 3};
            const int base = static_cast<int>(batchVertices_.size());
            for (int k = 0; k < 4; ++k)
                batchVertices_.push_back(
                    SDL_Vertex{{x[k], y[k]},
                               {corner[k].color.r, corner[k].color.g, corner[k].color.b, corner[k].color.a},
                               {corner[k].texCoord.x, corner[k].texCoord.y}});
            for (int k : kQuad) batchIndices_.push_back(base + k);
            continue;
        }
        int flip = SDL_FLIP_NONE;
        // A negative size means the texture runs backwards. With 32 pixels mirrored in x, the
        // source starts at x = 32 with w = -32; it becomes x = 0, w = 32 and a horizontal flip.
        // Height is treated the same way below.
        if (source.w < 0) {
            flip |= SDL_FLIP_HORIZONTAL;
            source.w = -source.w;
            source.x -= source.w;
        }
        if (source.h < 0) {
            flip |= SDL_FLIP_VERTICAL;
            source.h = -source.h;
            source.y -= source.h;
        }
        // Geometry already waiting comes earlier in the drawing order, so it has to be drawn
        // before this copy.
        if (!batchIndices_.empty()) flushGeometry(command.texture, command.blend);
        // A picture too large to keep is stretched by SDL as it draws, as before.
        SDL_Texture* drawn = device;
        const SDL_Rect* from = &source;
        auto mirror = static_cast<SDL_RendererFlip>(flip);
        // An unmirrored copy at its own size gains nothing from the cache. If the cache yields no
        // texture, the original is drawn with its source rectangle and flip.
        if ((flip != SDL_FLIP_NONE || source.w != target.w || source.h != target.h) &&
            StretchCache::fits(target.w, target.h)) {
            if (SDL_Texture* stretched =
                    stretches_->get(device, command.texture->getSerial(), source, mirror, target.w, target.h)) {
                drawn = stretched;
                // The cached texture holds just this stretched piece with the mirroring applied,
                // so it is copied whole and unflipped.
                from = nullptr;
                mirror = SDL_FLIP_NONE;
            }
        }
        // A copy has one tint for the whole quad, taken from its first corner. Tint, alpha and
        // blend mode are state of the SDL texture, so they are set again before each copy.
        const Color4B& c = corner[0].color;
        SDL_SetTextureBlendMode(drawn, mode);
        SDL_SetTextureColorMod(drawn, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(drawn, c.a);
        SDL_RenderCopyEx(sdl_, drawn, from, &target, 0.0, nullptr, mirror);
        batchCopied_ = true;
    }
    // Geometry drawn later with this texture is tinted by its vertices only.
    SDL_SetTextureColorMod(device, 255, 255, 255);
    SDL_SetTextureAlphaMod(device, 255);
}

void Renderer::appendToBatch(const Command& command, const std::function<SDL_Vertex(const Vertex&)>& toOutput,
                             float pixelsPerPoint) {
    const Vertex* vertices = &vertices_[command.firstVertex];
    const int* indices = &indices_[command.firstIndex];
    const int texturePixels = std::max(command.texture->getPixelsWide(), command.texture->getPixelsHigh());
    // Cutting is for the software renderer and for shapes other than upright quads, and then just
    // where isNeeded asks for it.
    if (software_ && !SoftwareCut::allUprightQuads(vertices, indices, command.indexCount) &&
        SoftwareCut::isNeeded(vertices, indices, command.indexCount, texturePixels, pixelsPerPoint)) {
        SoftwareCut::cut(vertices, indices, command.indexCount, pixelsPerPoint, [&](const Vertex& v) {
            // The cut produces loose triangle vertices in drawing order, so each gets a new index
            // and none are shared.
            batchIndices_.push_back(static_cast<int>(batchVertices_.size()));
            batchVertices_.push_back(toOutput(v));
        });
        return;
    }
    // Moves indices from the command's numbering to the batch's: if 8 vertices are waiting, the
    // command's index 2 becomes 10.
    const int base = static_cast<int>(batchVertices_.size());
    for (std::uint32_t v = 0; v < command.vertexCount; ++v) batchVertices_.push_back(toOutput(vertices[v]));
    for (std::uint32_t i = 0; i < command.indexCount; ++i) batchIndices_.push_back(base + indices[i]);
}

// Closes a batch and counts it as one draw call, however many copies and geometry calls it took.
// The mark for copied quads is cleared in the same step, so the next batch starts fresh.
void Renderer::flush(Texture2D* texture, BlendMode blend) {
    const bool copied = std::exchange(batchCopied_, false);
    if (flushGeometry(texture, blend) || copied) ++lastDrawCalls_;
}

// Returns whether geometry was sent to SDL. The buffers are emptied even when the texture has no
// device copy, so its triangles cannot slip into the next batch under another texture.
bool Renderer::flushGeometry(Texture2D* texture, BlendMode blend) {
    SDL_BlendMode mode = blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
    SDL_Texture* device = batchIndices_.empty() ? nullptr : texture->getSDLTexture(*this);
    if (device) {
        SDL_SetTextureBlendMode(device, mode);
        SDL_RenderGeometry(sdl_, device, batchVertices_.data(), static_cast<int>(batchVertices_.size()),
                           batchIndices_.data(), static_cast<int>(batchIndices_.size()));
    }
    batchVertices_.clear();
    batchIndices_.clear();
    return device != nullptr;
}

void Renderer::present() {
    // Skips the swap unless endFrame has drawn since the last one, so an unchanged frame leaves
    // the picture on screen as it is.
    if (!drawnSincePresent_) return;
    drawnSincePresent_ = false;
    SDL_RenderPresent(sdl_);
    // The back buffer is undefined after a swap: only a frame drawn whole may follow.
}

// Makes SDL carry out the commands it has queued so far; unlike the private overload it does not
// touch the batch built in endFrame.
void Renderer::flush() { SDL_RenderFlush(sdl_); }

Image Renderer::readPixels() const {
    Size output = getOutputSize();
    Image image(static_cast<int>(output.width), static_cast<int>(output.height));
    // A failed read is logged and gives an empty image.
    if (SDL_RenderReadPixels(sdl_, nullptr, SDL_PIXELFORMAT_RGBA32, image.data(), image.pitch()) != 0) {
        log("Renderer: cannot read the frame back: %s", SDL_GetError());
        return {};
    }
    // The frame is opaque whatever alpha blending left in the back buffer.
    for (int i = 3; i < image.pitch() * image.getHeight(); i += 4) image.data()[i] = 255;
    return image;
}

// Just queues the request. It is served at the end of the next frame, which is drawn even if
// nothing in the scene has changed.
void Renderer::captureScreen(CaptureCallback callback, const std::string& filename) {
    captures_.request(std::move(callback), filename);
}

void Renderer::captureActiveScreen(CaptureCallback callback, const std::string& filename) {
    if (Renderer* active = getActive()) {
        active->captureScreen(std::move(callback), filename);
        return;
    }
    std::string path = ScreenCapture::pathFor(filename);
    log("Renderer: no renderer to capture '%s' from", path.c_str());
    // With no renderer there is no later frame to wait for, so the callback hears of the failure
    // at once, before this function returns.
    if (callback) callback(false, path);
}

}  // namespace engine
