// AudioEngine: the game's simple audio engine (one-shot and looping effects with ids, background
// music, effects and music volumes). It owns the backend, opened on first use: SDL2_mixer on the
// default device, or, when no device can be opened, the silent backend, announced in one log line.
// Effect ids are chosen here, so every backend hands out the same ids: they start at 1, grow by
// one per effect that starts (a stale id never names a later effect); 0 means "not played".
// Volumes are kept here in [0, 1] and survive until end(). File names are looked up through
// FileUtils; a file that cannot be found or read is logged once per name and nothing plays.
// preloadEffect may run on a worker thread while the main thread plays; everything else belongs
// to the main thread. end() releases every sound and the device; the next call opens them again.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

class AudioEngine {
public:
    using BackendFactory = std::function<std::unique_ptr<AudioBackend>()>;

    // The process-wide engine on the default backend.
    static AudioEngine& getInstance();
    // SDL2_mixer on the default device, else the silent backend with one log line saying why.
    static std::unique_ptr<AudioBackend> openDefaultBackend();

    explicit AudioEngine(BackendFactory factory = openDefaultBackend);
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Decodes the effect ahead of its first play. False when it cannot be found or read.
    bool preloadEffect(const std::string& file);
    // pitch is a rate factor clamped to [0.5, 2], pan runs from -1 (left) to 1 (right), gain is
    // clamped to [0, 1] and scaled by the effects volume. Returns the effect's id, or 0.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    void stopEffect(unsigned id);
    void stopAllEffects();
    bool isEffectPlaying(unsigned id);
    // The volume a playing effect is heard at (gain x effects volume); 0 when it is not playing.
    float getEffectVolume(unsigned id);

    void setEffectsVolume(float volume);
    float getEffectsVolume() const;
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const;

    void playBackgroundMusic(const std::string& file, bool loop = false);
    // Keeps the decoded music for a later play unless `releaseData`.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying();

    // Stops every sound, releases all sound data and closes the device; volumes return to 1.
    void end();

private:
    // Opens the backend when there is none yet and applies the volumes to it. Lock held.
    AudioBackend& backend();
    // The full path of `file`, or "" after logging (once per name) that it cannot be found. Lock held.
    std::string resolve(const std::string& file);
    void reportUnreadable(const std::string& file, const std::string& error);  // lock held

    BackendFactory factory_;
    mutable std::mutex mutex_;
    // Shared so a preload running on a worker keeps its backend alive through a concurrent end().
    std::shared_ptr<AudioBackend> backend_;
    unsigned lastId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::set<std::string> reported_;  // file names whose failure has been logged
};

}  // namespace engine
