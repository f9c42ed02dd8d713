/*
 * Puts a lock, id numbering, volume limits and once-per-name error logging in front of a
 * replaceable sound backend. Calls that play or preload open the backend through backend(), while
 * stopping, querying and volume calls work only on one that is already open. A sound request is
 * resolved to a path first and then handed to the backend, and a failure of either step goes
 * through reported_. mutex_ guards the shared state and is let go while an effect is being decoded
 * ahead of time.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

// Out-of-range values are clamped; a value that is not a number takes `fallback`.
float bounded(float value, float low, float high, float fallback) {
    return std::isnan(value) ? fallback : std::clamp(value, low, high);
}

}  // namespace

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

std::unique_ptr<AudioBackend> AudioEngine::openDefaultBackend() {
    std::string error;
    if (std::unique_ptr<MixerAudioBackend> mixer = MixerAudioBackend::open(&error)) return mixer;
    log("AudioEngine: no audio device (%s); sound is silent", error.c_str());
    return std::make_unique<SilentAudioBackend>();
}

AudioEngine::AudioEngine(BackendFactory factory) : factory_(std::move(factory)) {}

AudioBackend& AudioEngine::backend() {
    // Volumes set before the backend existed were only stored, so they are handed over as soon as
    // it opens.
    if (!backend_) {
        backend_ = factory_();
        backend_->setEffectsVolume(effectsVolume_);
        backend_->setMusicVolume(musicVolume_);
    }
    return *backend_;
}

std::string AudioEngine::resolve(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    // insert() reports true only for a name not yet in the set, so a missing file is logged on its
    // first request and then stays quiet until end() clears the set.
    if (path.empty() && reported_.insert(file).second) log("AudioEngine: sound file not found: \"%s\"", file.c_str());
    return path;
}

void AudioEngine::reportUnreadable(const std::string& file, const std::string& error) {
    if (reported_.insert(file).second)
        log("AudioEngine: cannot read sound file \"%s\": %s", file.c_str(), error.c_str());
}

bool AudioEngine::preloadEffect(const std::string& file) {
    std::shared_ptr<AudioBackend> device;
    std::string path;
    {
        // Only opening the backend and the lookup are locked, since decoding under the lock would
        // hold up playback.
        std::lock_guard<std::mutex> lock(mutex_);
        backend();
        device = backend_;
        path = resolve(file);
    }
    if (path.empty()) return false;
    std::string error;
    if (device->preloadEffect(path, &error)) return true;
    // reported_ is shared, so the lock is taken again to log.
    std::lock_guard<std::mutex> lock(mutex_);
    reportUnreadable(file, error);
    return false;
}

unsigned AudioEngine::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioBackend& device = backend();
    std::string path = resolve(file);
    if (path.empty()) return 0;
    // A pitch of 3 becomes 2 and a pitch that is not a number becomes 1, while a gain that is not
    // a number becomes 0, which is silent.
    EffectParams params{loop, bounded(pitch, 0.5f, 2.0f, 1.0f), bounded(pan, -1.0f, 1.0f, 0.0f),
                        bounded(gain, 0.0f, 1.0f, 0.0f)};
    // After the largest unsigned value the count wraps past 0 to 1, because 0 means not played.
    unsigned id = lastId_ + 1 == 0 ? 1 : lastId_ + 1;
    std::string error;
    if (!device.playEffect(id, path, params, &error)) {
        reportUnreadable(file, error);
        return 0;
    }
    // Stored only on success, so a failed play uses up no id.
    lastId_ = id;
    return id;
}

void AudioEngine::stopEffect(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_ && id != 0) backend_->stopEffect(id);
}

void AudioEngine::stopAllEffects() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) backend_->stopAllEffects();
}

bool AudioEngine::isEffectPlaying(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return backend_ && id != 0 && backend_->isEffectPlaying(id);
}

float AudioEngine::getEffectVolume(unsigned id) {
    std::lock_guard<std::mutex> lock(mutex_);
    return backend_ && id != 0 ? backend_->effectVolume(id) : 0.0f;
}

void AudioEngine::setEffectsVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    effectsVolume_ = bounded(volume, 0.0f, 1.0f, 0.0f);
    if (backend_) backend_->setEffectsVolume(effectsVolume_);
}

float AudioEngine::getEffectsVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return effectsVolume_;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    std::lock_guard<std::mutex> lock(mutex_);
    musicVolume_ = bounded(volume, 0.0f, 1.0f, 0.0f);
    if (backend_) backend_->setMusicVolume(musicVolume_);
}

float AudioEngine::getBackgroundMusicVolume() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return musicVolume_;
}

void AudioEngine::playBackgroundMusic(const std::string& file, bool loop) {
    std::lock_guard<std::mutex> lock(mutex_);
    AudioBackend& device = backend();
    std::string path = resolve(file);
    if (path.empty()) return;
    std::string error;
    if (!device.playMusic(path, loop, &error)) reportUnreadable(file, error);
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) backend_->stopMusic(releaseData);
}

void AudioEngine::pauseBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) backend_->pauseMusic();
}

void AudioEngine::resumeBackgroundMusic() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (backend_) backend_->resumeMusic();
}

bool AudioEngine::isBackgroundMusicPlaying() {
    std::lock_guard<std::mutex> lock(mutex_);
    return backend_ && backend_->isMusicPlaying();
}

void AudioEngine::end() {
    std::lock_guard<std::mutex> lock(mutex_);
    // lastId_ is left as it is, so ids handed out before end() do not come to name effects played
    // after it. A preload still running holds its own reference, and the backend is then destroyed
    // when that one goes.
    backend_.reset();
    effectsVolume_ = 1.0f;
    musicVolume_ = 1.0f;
    reported_.clear();
}

}  // namespace engine
