// AudioBackend: what actually makes (or pretends to make) the sound behind AudioEngine.
// AudioEngine hands every backend already resolved file paths, effect ids it has chosen itself and
// volumes already clamped to their ranges, so the backends agree on ids and volumes by
// construction. A backend reports an unreadable file through `error` and returns false; it never
// throws and never logs (the engine logs). preloadEffect may be called from any thread at the same
// time as the other operations; everything else is called with AudioEngine's lock held.
#pragma once

#include <string>

namespace engine {

struct EffectParams {
    bool loop = false;
    float pitch = 1.0f;  // playback-rate factor, 0.5 to 2
    float pan = 0.0f;    // -1 left, 0 centre, 1 right
    float gain = 1.0f;   // 0 to 1, multiplied by the effects volume
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // Decodes and keeps the effect so a later play starts at once. Thread-safe.
    virtual bool preloadEffect(const std::string& path, std::string* error) = 0;
    // Starts the effect under `id` (loading it first when needed). A one-shot runs to its end, a
    // loop until stopped. True when the file could be loaded, even if no voice was free.
    virtual bool playEffect(unsigned id, const std::string& path, const EffectParams& params, std::string* error) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual bool isEffectPlaying(unsigned id) const = 0;
    // The volume the effect is heard at (gain x effects volume), 0 when it is not playing.
    virtual float effectVolume(unsigned id) const = 0;
    // Applies to the effects playing now and to every later one.
    virtual void setEffectsVolume(float volume) = 0;

    virtual bool playMusic(const std::string& path, bool loop, std::string* error) = 0;
    // Halts the music; with `releaseData` its decoded data is dropped too.
    virtual void stopMusic(bool releaseData) = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    virtual bool isMusicPlaying() const = 0;
    virtual void setMusicVolume(float volume) = 0;
};

}  // namespace engine
