// Renderer: turns one frame's draw commands into SDL geometry calls. Nodes hand it transformed,
// coloured triangles in design points (y up) tagged with their global z-order while the scene
// is visited; endFrame sorts the commands stably by global z-order (ties keep the order in
// which they were added, i.e. tree order), clears the output to black, maps the design area
// onto the viewport (the letter-boxed rectangle the Director computes), draws everything
// clipped to that viewport in as few geometry calls as texture and blend changes allow, and
// then performs the screen captures asked for since the last frame (ScreenCapture). On SDL's
// software renderer, textured triangles too large for its texel arithmetic are cut into
// smaller pieces first (SoftwareCut). A renderer destroyed with captures pending reports each
// of them as failed.
// Geometry wholly outside the design area is dropped when it is added: it would not show.
// A frame that would draw exactly what the last one drew (the same geometry, textures, viewport
// and output size, and no capture asked for) is not drawn again: the back buffer still holds it,
// and present() shows nothing new. invalidate() makes the next frame draw whatever it holds
// (the window's contents were lost). On the software renderer an upright, unrotated quad is
// drawn as a rectangle copy, as SDL draws such quads, with its stretched picture kept from
// frame to frame (StretchCache).
// Textures handed to addQuad/addTriangles must stay alive until endFrame.
// The renderer owns its SDL_Renderer; the window belongs to whoever created it.
// Untextured geometry is drawn with a white texel so that every renderer blends it alike.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/base/Size.h"
#include "engine/render/BlendMode.h"
#include "engine/render/ClipRegion.h"
#include "engine/render/Image.h"
#include "engine/render/ScreenCapture.h"
#include "engine/render/Vertex.h"

struct SDL_Renderer;
struct SDL_Window;
struct SDL_Vertex;

namespace engine {

class Node;
class StretchCache;
class Texture2D;

class Renderer {
public:
    using CaptureCallback = ScreenCapture::Callback;

    // Creates an SDL renderer for `window`: the accelerated (GL) one unless `softwareOnly`,
    // falling back to SDL's software renderer. Null (with a log line) when neither works.
    static SDL_Renderer* createSDLRenderer(SDL_Window* window, bool softwareOnly);
    // Whether `renderer` draws through a GL driver that rasterises on the CPU (no GPU).
    static bool isGLOnTheCpu(SDL_Renderer* renderer);

    // Takes ownership of `sdlRenderer`. The newest live renderer is the active one.
    explicit Renderer(SDL_Renderer* sdlRenderer);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer that screen captures go to; null when none exists.
    static Renderer* getActive();

    SDL_Renderer* getSDLRenderer() const { return sdl_; }
    bool isSoftware() const { return software_; }
    // The output (window) size in pixels.
    Size getOutputSize() const;

    // Maps the design area of `designSize` points onto `viewport` (output pixels, top-left
    // origin). Until called, the design area is the output itself, one point per pixel.
    void setViewport(const Rect& viewport, const Size& designSize);
    const Rect& getViewport() const { return viewport_; }
    const Size& getDesignSize() const { return designSize_; }

    // One whole frame: collects what `root` and its subtree draw (null draws an empty frame)
    // and draws it.
    void drawScene(Node* root);

    // Starts collecting a frame: forgets the commands of the last one.
    void beginFrame();
    // A quad given as bottom-left, bottom-right, top-left, top-right corners.
    void addQuad(float globalZ, Texture2D* texture, BlendMode blend, const Vertex (&quad)[4]);
    // Triangles indexing into `vertices`; `texture` may be null for plain colour.
    void addTriangles(float globalZ, Texture2D* texture, BlendMode blend, const Vertex* vertices,
                      std::size_t vertexCount, const int* indices, std::size_t indexCount);
    // Geometry added until the matching popClip is cut to `region` (intersected with the
    // regions pushed before it).
    void pushClip(const ClipRegion& region);
    void popClip();
    // Draws the collected frame into the back buffer, then runs pending captures; skips the
    // drawing when the frame is the last one again.
    void endFrame();
    // Shows the back buffer when a frame has been drawn into it since the last present.
    void present();
    void invalidate() { lastFrameValid_ = false; }
    // Whether the last endFrame drew, and how many frames were drawn (not skipped) so far.
    bool wasLastFrameDrawn() const { return lastFrameDrawn_; }
    unsigned long getDrawnFrameCount() const { return drawnFrames_; }
    // Hands the queued drawing to the driver without showing it.
    void flush();

    // The back buffer as drawn by the last endFrame (call before present).
    Image readPixels() const;
    // Writes the next drawn frame, whole, to `filename` as PNG (a relative name goes into the
    // writable directory) and then calls `callback` on the main thread with the outcome.
    void captureScreen(CaptureCallback callback, const std::string& filename);
    // The same on the active renderer; without one, logs a line and reports failure at once.
    static void captureActiveScreen(CaptureCallback callback, const std::string& filename);

    // Geometry calls the last endFrame made.
    int getLastDrawCallCount() const { return lastDrawCalls_; }

private:
    friend class Texture2D;
    void trackTexture(Texture2D* texture) { uploaded_.insert(texture); }
    void forgetTexture(Texture2D* texture) { uploaded_.erase(texture); }

    struct Command {
        float globalZ;
        Texture2D* texture;
        BlendMode blend;
        std::uint32_t firstVertex, vertexCount, firstIndex, indexCount;
    };

    Command& openCommand(float globalZ, Texture2D* texture, BlendMode blend);
    // Whether the vertices' bounds lie wholly outside the design area (nothing of them shows).
    bool outsideShownArea(const Vertex* vertices, std::size_t vertexCount) const;
    void addClipped(Command& command, const Vertex* vertices, const int* indices, std::size_t indexCount);
    // Adds `command` to the batch in output pixels, cut for the software renderer when needed.
    void appendToBatch(const Command& command, const std::function<SDL_Vertex(const Vertex&)>& toOutput,
                       float pixelsPerPoint);
    // Draws the batch and counts one draw call when it held anything.
    void flush(Texture2D* texture, BlendMode blend);
    // Hands the batched geometry to SDL; false when there was none (or no device texture).
    bool flushGeometry(Texture2D* texture, BlendMode blend);
    // On the software renderer: draws a command of upright quads as rectangle copies.
    void copyQuads(const Command& command, const Rect& viewport, const Size& design, float sx, float sy);

    SDL_Renderer* sdl_ = nullptr;
    bool software_ = false;
    Rect viewport_;
    Size designSize_;
    bool viewportSet_ = false;

    // Plain colour is drawn through a white texel: SDL's software renderer ignores the blend
    // mode of untextured geometry.
    RefPtr<Texture2D> white_;

    std::vector<Command> commands_;
    std::vector<Vertex> vertices_;
    std::vector<int> indices_;
    std::vector<ClipRegion> clips_;
    // The design area of the frame being collected, in design points.
    Rect shown_;

    std::vector<std::uint32_t> order_;
    std::vector<SDL_Vertex> batchVertices_;
    std::vector<int> batchIndices_;
    int lastDrawCalls_ = 0;
    // Whether the open batch drew rectangle copies.
    bool batchCopied_ = false;
    // Stretched pictures, on the software renderer only.
    std::unique_ptr<StretchCache> stretches_;

    // What the last drawn frame held, to tell whether the next one differs.
    struct DrawnCommand {
        float globalZ;
        std::uint64_t textureSerial;
        BlendMode blend;
        std::uint32_t vertexCount, indexCount;
        bool operator==(const DrawnCommand&) const = default;
    };
    bool sameAsLastFrame(const Rect& viewport, const Size& design, const Size& output) const;
    void rememberFrame(const Rect& viewport, const Size& design, const Size& output);
    std::vector<DrawnCommand> lastCommands_;
    std::vector<Vertex> lastVertices_;
    std::vector<int> lastIndices_;
    Rect lastViewport_;
    Size lastDesign_, lastOutput_;
    bool lastFrameValid_ = false;
    bool lastFrameDrawn_ = false;
    bool drawnSincePresent_ = false;
    unsigned long drawnFrames_ = 0;

    ScreenCapture captures_;
    std::unordered_set<Texture2D*> uploaded_;
};

}  // namespace engine
