/*
 * Turns sound ids into engine calls by way of two maps. init fills the first, from id to file, and
 * must run before an id can be played; playSound fills the second with the effect id the engine
 * returned, which stopLoopEffect needs to stop that play. Pokes take a separate path through a
 * time gap and a cycle of variants.
 */
#include "game/audio/PersonalAudioEngine.h"

#include <chrono>
#include <iterator>

const std::string PersonalAudioEngine::MUSIC_FOLDER = "music";

namespace {

struct SoundRow {
    SoundId id;
    const char* file;
};

// Sound id -> file (the callers of each id are named in SoundId.h).
constexpr SoundRow kSoundTable[] = {
    {SoundId::Button, "music/01_Button.ogg"},   {SoundId::Cancel, "music/02_Cancel.ogg"},
    {SoundId::Buy, "music/03_Buy.ogg"},         {SoundId::Sell, "music/04_Suck.ogg"},
    {SoundId::Wall, "music/05_Wall.ogg"},       {SoundId::Touch_1, "music/06_Touch_1.ogg"},
    {SoundId::Touch_2, "music/07_Touch_2.ogg"}, {SoundId::QuickTaps, "music/08_AKiTa.ogg"},
};

// Pitch and gain of successive pokes heard: close enough to be one sound, different enough that a
// run of them does not drone.
struct PokeVariant {
    float pitch;
    float gain;
};
// Taken in order and then from the top again, so the sixth poke heard sounds like the first.
constexpr PokeVariant kPokeVariants[] = {
    {1.00f, 0.90f}, {1.08f, 0.75f}, {0.94f, 0.85f}, {1.04f, 0.70f}, {0.97f, 0.80f},
};

bool IsPoke(int id) { return id >= 5 && id <= 7; }

// A steady clock does not jump when the system time is changed, so the gap between pokes cannot
// turn negative.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace

PersonalAudioEngine::~PersonalAudioEngine() {
    end();
    m_SoundMap.clear();
    m_LoopEffects.clear();
}

bool PersonalAudioEngine::init() {
    for (const SoundRow& row : kSoundTable) m_SoundMap[static_cast<int>(row.id)] = row.file;
    getEngine()->setBackgroundMusicVolume(1.0f);
    getEngine()->setEffectsVolume(1.0f);
    m_EnableVoice = true;
    return true;
}

bool PersonalAudioEngine::getEnableVoice() { return m_EnableVoice; }

void PersonalAudioEngine::playSound(int id, bool loop) {
    auto found = m_SoundMap.find(id);
    if (found == m_SoundMap.end()) return;
    if (!loop && IsPoke(id)) {
        const double now = m_Seconds != nullptr ? m_Seconds() : SteadySeconds();
        // The three poke ids share this gap, and a skipped poke leaves m_LastPoke alone: after one
        // heard at 10.00, one at 10.20 is dropped and one at 10.35 plays. m_PokeHeard lets the
        // first poke through whatever the clock reads.
        if (m_PokeHeard && now - m_LastPoke < kPokeGap) return;
        m_PokeHeard = true;
        m_LastPoke = now;
        const PokeVariant& variant = kPokeVariants[m_PokeVariant++ % std::size(kPokeVariants)];
        m_LoopEffects[id] = getEngine()->playEffect(found->second, false, variant.pitch, 0.0f, variant.gain);
        return;
    }
    m_LoopEffects[id] = getEngine()->playEffect(found->second, loop, 1.0f, 0.0f, 1.0f);
}

// The effect id is not kept, so stopLoopEffect cannot stop a sound started by name.
void PersonalAudioEngine::playSound(const std::string& name) {
    getEngine()->playEffect(MUSIC_FOLDER + "/" + name, false, 1.0f, 0.0f, 1.0f);
}

void PersonalAudioEngine::stopLoopEffect(int id) {
    auto found = m_LoopEffects.find(id);
    if (found == m_LoopEffects.end()) return;
    getEngine()->stopEffect(found->second);
    m_LoopEffects.erase(found);
}

void PersonalAudioEngine::playMusic(int id) {
    auto found = m_SoundMap.find(id);
    // Leaving before the stop lets the current music run on when the id is unknown.
    if (found == m_SoundMap.end()) return;
    getEngine()->stopBackgroundMusic(false);
    getEngine()->playBackgroundMusic(found->second, true);
}

void PersonalAudioEngine::preloadEffect(const std::string& path,
                                        const std::function<void(const std::string&)>& callback) {
    getEngine()->preloadEffect(path);
    callback(path);
}

void PersonalAudioEngine::SetVoiceEnable(bool enable) {
    // Asking for the current state leaves volumes set through the two direct setters untouched.
    if (enable == m_EnableVoice) return;
    m_EnableVoice = enable;
    float volume = enable ? 1.0f : 0.0f;
    getEngine()->setBackgroundMusicVolume(volume);
    getEngine()->setEffectsVolume(volume);
}

// Asks the engine, not the switch, so a volume set directly counts as well.
bool PersonalAudioEngine::GetMusicVolumeOnState() { return getEngine()->getBackgroundMusicVolume() != 0.0f; }

bool PersonalAudioEngine::GetSoundVolumeOnState() { return getEngine()->getEffectsVolume() != 0.0f; }

void PersonalAudioEngine::setBackgroundMusicVolume(float volume) { getEngine()->setBackgroundMusicVolume(volume); }

void PersonalAudioEngine::setEffectsVolume(float volume) { getEngine()->setEffectsVolume(volume); }

void PersonalAudioEngine::pauseBackgroundMusic() { getEngine()->pauseBackgroundMusic(); }

void PersonalAudioEngine::resumeBackgroundMusic() { getEngine()->resumeBackgroundMusic(); }

engine::AudioEngine* PersonalAudioEngine::getEngine() { return &engine::AudioEngine::getInstance(); }

void PersonalAudioEngine::end() { getEngine()->end(); }
