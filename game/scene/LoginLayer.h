// LoginLayer: the loading screen. It settles the interface language from the host's text, loads
// the language's three interface textures in the background, preloads every sound effect on a
// worker thread, and once every one of those loads has been counted adds the language's atlases
// and posts "PreLoadFinish".
// Promises: the loaded count only grows, one per finished load whatever its outcome (a missing
// file still counts), and is safe to raise from the worker and the main thread at once; the
// worker and the texture callbacks share only that counter (and the worker the sound table, read
// only), so neither touches a layer that has already gone away. The worker is joined by
// WaitForLoadEffect, which GameApp::Finish calls before it destroys the sound manager the worker
// reads. "PreLoadFinish" is posted once. Without worker threads (engine::WorkerThreads) the
// sounds are preloaded on the main thread instead, one per frame, so the loading bar moves.
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "engine/scene/LayerColor.h"

namespace engine {
class Texture2D;
class Timeline;
}  // namespace engine

class PersonalAudioEngine;

class LoginLayer : public engine::LayerColor {
public:
    static LoginLayer* Create();
    bool init() override;

    // Runs on the worker thread: preloads each sound of the sound table in id order and counts
    // each one into `loadedFileSize`.
    static void LoadEffect(PersonalAudioEngine* audio, std::shared_ptr<std::atomic<int>> loadedFileSize);
    static void TextureLoadCallback(engine::Texture2D* texture, std::atomic<int>& loadedFileSize);
    static void EffectLoadCallback(const std::string& path, std::atomic<int>& loadedFileSize);
    // Blocks until the sound preloading worker (if any) has finished.
    static void WaitForLoadEffect();
    // Without worker threads, once a frame: preloads the next sound of the table.
    void LoadNextEffect();
    // Every frame on the main thread.
    void CheckLoadFinish(float dt);

    int getTotalFileSize() const { return m_TotalFileSize; }
    int getLoadedFileSize() const { return m_LoadedFileSize->load(); }
    engine::Node* getLoadingRoot() const { return m_LoadingRoot; }

private:
    friend class engine::Creator;
    LoginLayer() = default;

    engine::Node* m_LoadingRoot = nullptr;
    engine::Timeline* m_LoadingTimeline = nullptr;
    int m_TotalFileSize = 0;
    std::size_t m_NextEffect = 0;  // without worker threads: the next sound to preload
    std::shared_ptr<std::atomic<int>> m_LoadedFileSize = std::make_shared<std::atomic<int>>(0);
};
