/*
 * Plays effects and music through SDL2_mixer, whose state is global to the process, so deviceTaken
 * admits one open backend at a time. An effect goes from file to decoded chunk in chunks_, then,
 * if its pitch is not 1, to a resampled copy in pitched_, and last to one of kVoiceCount mixer
 * channels. voices_ runs parallel to those channels and remembers the id and gain given to each.
 * chunkMutex_ guards the two chunk maps, because preloading may run beside playback; voices and
 * music rely on the caller's lock.
 */
#include "engine/audio/MixerAudioBackend.h"

#include <SDL.h>
#include <dlfcn.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace engine {

namespace {

// SDL keeps per-thread state (its error text) that it frees only for threads it created itself.
// A worker thread of ours (the sound preloader) hands it back after each call, so nothing is
// left behind when the thread ends. The process's main thread (the one that ran the static
// initialisers) keeps its state for good.
const std::thread::id mainThread = std::this_thread::get_id();

void releaseWorkerThreadState() {
    if (std::this_thread::get_id() != mainThread) SDL_TLSCleanup();
}

std::atomic<bool> deviceTaken{false};

void ignoreAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

// Without a sound card alsa-lib prints eight lines of its own on stderr while SDL probes it,
// before SDL reports the one failure that matters (which the caller logs). SDL loads alsa-lib
// at run time; loading the same library first lets its message handler be set to one that
// stays quiet. Nothing happens where alsa-lib is not installed, nor in a browser (WebAssembly
// has no shared libraries to load: dlopen aborts there).
void quietAlsa() {
#ifndef __EMSCRIPTEN__
    static const bool done = [] {
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        void* alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL);
        if (!alsa) return false;
        if (auto setHandler = reinterpret_cast<int (*)(Handler)>(::dlsym(alsa, "snd_lib_error_set_handler")))
            setHandler(ignoreAlsaMessage);
        return true;
    }();
    (void)done;
#endif
}

int mixVolume(float volume) { return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME)); }

Uint8 sideLevel(float towardOtherSide) { return static_cast<Uint8>(std::lround(255.0f * (1.0f - towardOtherSide))); }

}  // namespace

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::open(std::string* error) {
    std::unique_ptr<MixerAudioBackend> backend = openDevice(error);
    releaseWorkerThreadState();
    return backend;
}

std::unique_ptr<MixerAudioBackend> MixerAudioBackend::openDevice(std::string* error) {
    bool expected = false;
    // The flag is claimed in one atomic step, so of two threads opening at once just one goes on.
    // Each failure below undoes what was set up so far and then clears the flag, so a later
    // attempt can succeed.
    if (!deviceTaken.compare_exchange_strong(expected, true)) {
        *error = "the audio device is already open";
        return nullptr;
    }
    quietAlsa();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        *error = SDL_GetError();
        deviceTaken = false;
        return nullptr;
    }
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0 || Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) != 0) {
        *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        deviceTaken = false;
        return nullptr;
    }
    int frequency = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    Mix_AllocateChannels(kVoiceCount);
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend(channels));
}

MixerAudioBackend::MixerAudioBackend(int outputChannels) : outputChannels_(outputChannels), voices_(kVoiceCount) {}

MixerAudioBackend::~MixerAudioBackend() {
    // Playback is halted before its data is freed, and the chunks go before the mixer closes. For
    // a pitched chunk Mix_FreeChunk frees only the header, since the samples belong to the vector
    // beside it. The flag is cleared last, when the device can be opened again.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_ != nullptr) Mix_FreeMusic(music_);
    for (auto& [key, pitched] : pitched_) Mix_FreeChunk(pitched.chunk);
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    deviceTaken = false;
}

bool MixerAudioBackend::preloadEffect(const std::string& path, std::string* error) {
    {
        std::lock_guard<std::mutex> lock(chunkMutex_);
        if (chunks_.count(path) != 0) return true;
    }
    // Decoding happens outside the lock so the main thread can keep playing meanwhile.
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    // The error text is copied first, because on a worker thread the clean-up that follows frees
    // it.
    if (chunk == nullptr) *error = Mix_GetError();
    releaseWorkerThreadState();
    if (chunk == nullptr) return false;
    std::lock_guard<std::mutex> lock(chunkMutex_);
    // Two threads may have decoded the same file at once. The first copy stored stays, as a voice
    // may already be playing it, and the later one is freed.
    if (!chunks_.emplace(path, chunk).second) Mix_FreeChunk(chunk);
    return true;
}

Mix_Chunk* MixerAudioBackend::chunkFor(const std::string& path, float pitch, std::string* error) {
    // This takes chunkMutex_ itself, so it has to come before the lock below.
    if (!preloadEffect(path, error)) return nullptr;
    std::lock_guard<std::mutex> lock(chunkMutex_);
    Mix_Chunk* plain = chunks_.at(path);
    // Pitch is rounded to hundredths so that near-equal values share one copy: 1.004 plays the
    // plain chunk and 1.256 uses the copy for 126.
    int hundredths = static_cast<int>(std::lround(pitch * 100.0f));
    if (hundredths == 100) return plain;
    auto key = std::make_pair(path, hundredths);
    auto found = pitched_.find(key);
    if (found != pitched_.end()) return found->second.chunk;
    std::size_t frames = plain->alen / (sizeof(std::int16_t) * static_cast<std::size_t>(outputChannels_));
    PitchedChunk& pitched = pitched_[key];
    pitched.samples = resample(reinterpret_cast<const std::int16_t*>(plain->abuf), frames, outputChannels_,
                               static_cast<float>(hundredths) / 100.0f);
    // Mix_QuickLoad_RAW points at the samples without copying them, so the vector must stay
    // unchanged in the map as long as the chunk is used.
    pitched.chunk = Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(pitched.samples.data()),
                                      static_cast<Uint32>(pitched.samples.size() * sizeof(std::int16_t)));
    return pitched.chunk;
}

std::vector<std::int16_t> MixerAudioBackend::resample(const std::int16_t* samples, std::size_t frames, int channels,
                                                      float pitch) {
    std::vector<std::int16_t> out;
    if (frames == 0) return out;
    const auto width = static_cast<std::size_t>(channels);
    // Stepping through 5 frames at pitch 2 gives 4 / 2 + 1 = 3 output frames, read at 0, 2 and 4.
    // At pitch 1.5 they are read at 0, 1.5 and 3, the middle one mixed half and half from frames 1
    // and 2.
    const auto outFrames = static_cast<std::size_t>(static_cast<double>(frames - 1) / pitch) + 1;
    out.resize(outFrames * width);
    for (std::size_t i = 0; i < outFrames; ++i) {
        double position = static_cast<double>(i) * pitch;
        auto before = std::min(static_cast<std::size_t>(position), frames - 1);
        std::size_t after = std::min(before + 1, frames - 1);
        double weight = position - static_cast<double>(before);
        for (std::size_t c = 0; c < width; ++c) {
            double value = samples[before * width + c] * (1.0 - weight) + samples[after * width + c] * weight;
            out[i * width + c] = static_cast<std::int16_t>(std::lround(value));
        }
    }
    return out;
}

int MixerAudioBackend::voiceOf(unsigned id) const {
    // A one-shot that has run out leaves its id in voices_, so the channel must also still be
    // playing.
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (voices_[static_cast<std::size_t>(voice)].id == id && Mix_Playing(voice)) return voice;
    return -1;
}

int MixerAudioBackend::freeVoice() const {
    for (int voice = 0; voice < kVoiceCount; ++voice)
        if (!Mix_Playing(voice)) return voice;
    return -1;
}

bool MixerAudioBackend::playEffect(unsigned id, const std::string& path, const EffectParams& params,
                                   std::string* error) {
    Mix_Chunk* chunk = chunkFor(path, params.pitch, error);
    if (chunk == nullptr) return false;
    int voice = freeVoice();
    if (voice < 0) return true;
    // Volume and panning are set before the voice starts, so no sample is heard at the old level.
    voices_[static_cast<std::size_t>(voice)] = Voice{id, params.gain};
    Mix_Volume(voice, mixVolume(params.gain * effectsVolume_));
    // Pan 1 gives left 0 and right 255, pan -0.5 gives left 255 and right 128, and pan 0 leaves
    // both full.
    Mix_SetPanning(voice, sideLevel(std::max(params.pan, 0.0f)), sideLevel(std::max(-params.pan, 0.0f)));
    // Here -1 loops without end and 0 plays once. On failure the slot is emptied so that it does
    // not keep an id that never played.
    if (Mix_PlayChannel(voice, chunk, params.loop ? -1 : 0) < 0) voices_[static_cast<std::size_t>(voice)] = Voice{};
    return true;
}

void MixerAudioBackend::stopEffect(unsigned id) {
    int voice = voiceOf(id);
    if (voice < 0) return;
    Mix_HaltChannel(voice);
    voices_[static_cast<std::size_t>(voice)] = Voice{};
}

void MixerAudioBackend::stopAllEffects() {
    Mix_HaltChannel(-1);
    voices_.assign(kVoiceCount, Voice{});
}

bool MixerAudioBackend::isEffectPlaying(unsigned id) const { return voiceOf(id) >= 0; }

float MixerAudioBackend::effectVolume(unsigned id) const {
    int voice = voiceOf(id);
    // A volume of -1 only asks for the current one. The answer comes in steps of 1/128, so 0.3
    // reads back as about 0.297.
    return voice < 0 ? 0.0f : static_cast<float>(Mix_Volume(voice, -1)) / MIX_MAX_VOLUME;
}

void MixerAudioBackend::setEffectsVolume(float volume) {
    effectsVolume_ = volume;
    for (int voice = 0; voice < kVoiceCount; ++voice) {
        const Voice& state = voices_[static_cast<std::size_t>(voice)];
        if (state.id != 0) Mix_Volume(voice, mixVolume(state.gain * volume));
    }
}

bool MixerAudioBackend::playMusic(const std::string& path, bool loop, std::string* error) {
    // Music of the same path is reused without loading; another path frees the old music first, so
    // a failed load leaves none.
    if (music_ == nullptr || musicPath_ != path) {
        stopMusic(true);
        music_ = Mix_LoadMUS(path.c_str());
        if (music_ == nullptr) {
            *error = Mix_GetError();
            return false;
        }
        musicPath_ = path;
    }
    // Unlike the loop count for channels, music takes the number of plays, so once is 1.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        *error = Mix_GetError();
        return false;
    }
    return true;
}

void MixerAudioBackend::stopMusic(bool releaseData) {
    Mix_HaltMusic();
    if (releaseData && music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void MixerAudioBackend::pauseMusic() { Mix_PauseMusic(); }

void MixerAudioBackend::resumeMusic() { Mix_ResumeMusic(); }

// Paused music still counts as playing for SDL2_mixer, so both states are asked.
bool MixerAudioBackend::isMusicPlaying() const { return Mix_PlayingMusic() != 0 && Mix_PausedMusic() == 0; }

void MixerAudioBackend::setMusicVolume(float volume) { Mix_VolumeMusic(mixVolume(volume)); }

}  // namespace engine
