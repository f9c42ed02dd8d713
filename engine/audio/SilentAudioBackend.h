// SilentAudioBackend: the backend used when no audio device can be opened (CI, headless runs).
// It keeps the bookkeeping of a real device without producing sound: a file must still be
// readable to play, a one-shot effect (or one-shot music) is over as soon as it starts, since
// silence has no length, and a loop plays until it is stopped, at gain x effects volume.
#pragma once

#include <map>

#include "engine/audio/AudioBackend.h"

namespace engine {

class SilentAudioBackend final : public AudioBackend {
public:
    bool preloadEffect(const std::string& path, std::string* error) override;
    bool playEffect(unsigned id, const std::string& path, const EffectParams& params, std::string* error) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    bool isEffectPlaying(unsigned id) const override;
    float effectVolume(unsigned id) const override;
    void setEffectsVolume(float volume) override;

    bool playMusic(const std::string& path, bool loop, std::string* error) override;
    void stopMusic(bool releaseData) override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

private:
    std::map<unsigned, float> loopGains_;  // effect id -> gain of each looping effect
    float effectsVolume_ = 1.0f;
    bool musicLooping_ = false;
    bool musicPaused_ = false;
};

}  // namespace engine
