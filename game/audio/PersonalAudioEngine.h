// PersonalAudioEngine: the game's sound manager over engine::AudioEngine. It owns the sound table
// (sound ids 1 to 8 and their files under "music/"), so callers play sounds by id, and the sound
// switch of the settings panel, which works only through the engine's two volumes: on is 1.0, off
// is 0.0, and sounds started while it is off play at volume 0. The switch is not stored; every
// start begins with sound on. Ids outside the table are ignored. The three poke sounds (5 to 7)
// are one effect heard often on a crowded field: a poke that starts within kPokeGap seconds of
// the last poke that was heard is skipped, and each poke heard takes the next pitch and gain of a
// short cycle, so a busy field stays a light patter. Main thread only, except
// preloadEffect, which the loading scene calls from its worker while the table is only read.
#pragma once

#include <functional>
#include <map>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "game/app/Singleton.h"
#include "game/audio/SoundId.h"

class PersonalAudioEngine final : public Singleton<PersonalAudioEngine> {
    friend class Singleton<PersonalAudioEngine>;

public:
    static const std::string MUSIC_FOLDER;

    bool init() override;
    virtual bool getEnableVoice();

    // Plays the sound as an effect (pitch 1, pan 0, gain 1) and remembers its engine effect id
    // under the sound id, replacing the one of an earlier play.
    // A poke (5 to 7, not looping) too soon after the last one heard is skipped.
    void playSound(int id, bool loop = false);
    void playSound(SoundId id, bool loop = false) { playSound(static_cast<int>(id), loop); }

    // The least time between two poke sounds heard, in seconds (at most about 3 a second).
    static constexpr double kPokeGap = 0.32;
    // Where pokes read the time, in seconds on any steady scale (default: the steady clock);
    // tests set their own.
    using SecondsSource = double (*)();
    void setSecondsSource(SecondsSource source) { m_Seconds = source; }
    // Plays MUSIC_FOLDER/name once.
    void playSound(const std::string& name);
    // Stops the last play of the sound id and forgets it.
    void stopLoopEffect(int id);
    // Replaces the background music with the sound, looping.
    void playMusic(int id);
    // Preloads the file, then calls `callback` with its path, whether or not the file loaded.
    // An empty callback throws std::bad_function_call (after the preload).
    void preloadEffect(const std::string& path, const std::function<void(const std::string&)>& callback);

    const std::map<int, std::string>& GetSoundMap() const { return m_SoundMap; }
    const std::map<int, unsigned int>& GetLoopEffects() const { return m_LoopEffects; }

    // Switching sets both volumes to 1.0 (on) or 0.0 (off); the current value changes nothing.
    void SetVoiceEnable(bool enable);
    bool GetMusicVolumeOnState();
    bool GetSoundVolumeOnState();

    void setBackgroundMusicVolume(float volume);
    void setEffectsVolume(float volume);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    engine::AudioEngine* getEngine();
    void end();

private:
    PersonalAudioEngine() = default;
    // Shuts the engine's audio down and clears both maps.
    ~PersonalAudioEngine();

    bool m_EnableVoice = false;
    std::map<int, std::string> m_SoundMap;
    std::map<int, unsigned int> m_LoopEffects;
    SecondsSource m_Seconds = nullptr;
    double m_LastPoke = 0.0;
    bool m_PokeHeard = false;
    unsigned m_PokeVariant = 0;
};

// Plays a sound of the table once: what every button, sale and poke calls.
inline void PlaySound(SoundId id) { PersonalAudioEngine::GetInstance()->playSound(id); }
