// MixerAudioBackend: sound through SDL2_mixer on the default audio device (OGG effects and music).
// It owns the device while it lives (one at a time per process), every decoded effect, the
// pitch-shifted copies made of them and the loaded music. Effects play on a fixed set of voices;
// when all are busy a new one-shot is dropped rather than cutting one that is playing. Each voice
// remembers the effect id and gain it was started with, so volume changes reach playing effects
// and a stale id never stops the effect that took its voice over.
#pragma once

#include <SDL_mixer.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

class MixerAudioBackend final : public AudioBackend {
public:
    // The device, or null with the reason in `error` when SDL has no usable audio output, cannot
    // decode OGG, or another MixerAudioBackend holds the device.
    static std::unique_ptr<MixerAudioBackend> open(std::string* error);
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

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

    // Interleaved 16-bit frames played `pitch` times as fast: frame i of the result is the input
    // read at position i x pitch, interpolated linearly between its neighbours.
    static std::vector<std::int16_t> resample(const std::int16_t* samples, std::size_t frames, int channels,
                                              float pitch);

    static constexpr int kVoiceCount = 32;

private:
    explicit MixerAudioBackend(int outputChannels);

    struct Voice {
        unsigned id = 0;  // 0: the voice has not been used since the last stop
        float gain = 1.0f;
    };
    struct PitchedChunk {
        std::vector<std::int16_t> samples;
        Mix_Chunk* chunk = nullptr;
    };

    // The decoded effect at `pitch`, loading or resampling it on first use.
    static std::unique_ptr<MixerAudioBackend> openDevice(std::string* error);
    Mix_Chunk* chunkFor(const std::string& path, float pitch, std::string* error);
    int voiceOf(unsigned id) const;
    int freeVoice() const;

    const int outputChannels_;
    std::mutex chunkMutex_;  // guards chunks_ and pitched_ against preloads from other threads
    std::map<std::string, Mix_Chunk*> chunks_;
    std::map<std::pair<std::string, int>, PitchedChunk> pitched_;  // keyed by path and pitch in hundredths
    std::vector<Voice> voices_;
    float effectsVolume_ = 1.0f;
    Mix_Music* music_ = nullptr;
    std::string musicPath_;
};

}  // namespace engine
