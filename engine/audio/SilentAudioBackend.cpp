/*
 * Answers every audio call from bookkeeping alone. The preload and play calls first check that the
 * file can be opened, and only loops then leave a record. An effect id counts as playing exactly
 * while loopGains_ holds an entry for it, and music is described by two flags.
 */
#include "engine/audio/SilentAudioBackend.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {

namespace {

bool readable(const std::string& path, std::string* error) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        *error = std::strerror(errno);
        return false;
    }
    std::fclose(file);
    return true;
}

}  // namespace

bool SilentAudioBackend::preloadEffect(const std::string& path, std::string* error) { return readable(path, error); }

bool SilentAudioBackend::playEffect(unsigned id, const std::string& path, const EffectParams& params,
                                    std::string* error) {
    if (!readable(path, error)) return false;
    // A one-shot adds no entry, so a fresh id reads as not playing right after a successful play.
    if (params.loop) loopGains_[id] = params.gain;
    return true;
}

void SilentAudioBackend::stopEffect(unsigned id) { loopGains_.erase(id); }

void SilentAudioBackend::stopAllEffects() { loopGains_.clear(); }

bool SilentAudioBackend::isEffectPlaying(unsigned id) const { return loopGains_.count(id) != 0; }

float SilentAudioBackend::effectVolume(unsigned id) const {
    auto found = loopGains_.find(id);
    // Multiplied at query time, so a later setEffectsVolume reaches running loops: gain 0.5 at
    // volume 0.5 gives 0.25.
    return found == loopGains_.end() ? 0.0f : found->second * effectsVolume_;
}

void SilentAudioBackend::setEffectsVolume(float volume) { effectsVolume_ = volume; }

bool SilentAudioBackend::playMusic(const std::string& path, bool loop, std::string* error) {
    if (!readable(path, error)) return false;
    // Reached only once the file has opened, so a failed play leaves the earlier music state
    // untouched.
    musicLooping_ = loop;
    musicPaused_ = false;
    return true;
}

void SilentAudioBackend::stopMusic(bool) {
    musicLooping_ = false;
    musicPaused_ = false;
}

// With no loop running this stores false, so there is nothing to resume.
void SilentAudioBackend::pauseMusic() { musicPaused_ = musicLooping_; }

void SilentAudioBackend::resumeMusic() { musicPaused_ = false; }

bool SilentAudioBackend::isMusicPlaying() const { return musicLooping_ && !musicPaused_; }

void SilentAudioBackend::setMusicVolume(float) {}

}  // namespace engine
