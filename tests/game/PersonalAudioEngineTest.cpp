/*
 * Drives the game's sound manager and then asks the process-wide audio engine what is playing and
 * how loud. The link between the two is the map from GetLoopEffects, which leads from a sound id
 * to the engine's effect id. The engine outlives the manager, so volumes and search paths are
 * shared state that the fixture resets around each test. Load failures are observed as captured
 * log lines.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "game/audio/PersonalAudioEngine.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OggTone.h"
#include "tests/support/TempDir.h"

namespace {

using testing_support::LogCapture;

// Every sound of the table written as a short tone under a temporary search path; the manager
// runs on the process-wide audio engine (SDL's dummy driver under ctest).
class PersonalAudioEngineTest : public testing::Test {
protected:
    void SetUp() override {
        // The last argument 0 keeps a driver the environment already names, so the dummy is only a
        // fallback.
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        // The search paths belong to a process-wide object, so they are remembered here and put
        // back in TearDown.
        saved_ = engine::FileUtils::getInstance().getSearchPaths();
        engine::FileUtils::getInstance().setSearchPaths({dir_.path()});
        // Names are appended to path() without a separator, so path() has to end in one.
        std::filesystem::create_directories(dir_.path() + "music");
        for (const char* name : {"01_Button.ogg", "02_Cancel.ogg", "03_Buy.ogg", "04_Suck.ogg", "05_Wall.ogg",
                                 "06_Touch_1.ogg", "07_Touch_2.ogg", "08_AKiTa.ogg"})
            ASSERT_TRUE(testing_support::writeOggTone(dir_.path() + "music/" + name, 0.1));
        audio_ = PersonalAudioEngine::GetInstance();
        // A fatal failure here skips the test body, which would otherwise dereference a null
        // audio_.
        ASSERT_NE(audio_, nullptr);
    }
    void TearDown() override {
        // Goes through the static call and not through audio_, because a test may already have
        // destroyed the manager and fetched another.
        PersonalAudioEngine::DestroyInstance();
        engine::FileUtils::getInstance().setSearchPaths(saved_);
    }

    engine::AudioEngine& engine() { return engine::AudioEngine::getInstance(); }

    testing_support::TempDir dir_;
    std::vector<std::string> saved_;
    // Borrowed from the singleton. It dangles after DestroyInstance, so a test that destroys the
    // manager must fetch it again before using it.
    PersonalAudioEngine* audio_ = nullptr;
};

TEST_F(PersonalAudioEngineTest, InitFillsTheSoundTableAndStartsWithSoundOn) {
    // Written out in full so that a changed id or path fails here; the other tests rely on these
    // ids, for example 5 to 7 as the pokes.
    const std::map<int, std::string> table = {
        {1, "music/01_Button.ogg"}, {2, "music/02_Cancel.ogg"},  {3, "music/03_Buy.ogg"},     {4, "music/04_Suck.ogg"},
        {5, "music/05_Wall.ogg"},   {6, "music/06_Touch_1.ogg"}, {7, "music/07_Touch_2.ogg"}, {8, "music/08_AKiTa.ogg"},
    };
    EXPECT_EQ(audio_->GetSoundMap(), table);
    EXPECT_EQ(PersonalAudioEngine::MUSIC_FOLDER, "music");
    EXPECT_TRUE(audio_->getEnableVoice());
    EXPECT_TRUE(audio_->GetLoopEffects().empty());

    // A new start turns sound on again, whatever the volumes were before.
    PersonalAudioEngine::DestroyInstance();
    // Set on the engine while no manager exists, so the 1.0 found below can only come from the new
    // manager's start.
    engine().setEffectsVolume(0.2f);
    engine().setBackgroundMusicVolume(0.0f);
    audio_ = PersonalAudioEngine::GetInstance();
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 1.0f);
    EXPECT_TRUE(audio_->GetMusicVolumeOnState());
    EXPECT_TRUE(audio_->GetSoundVolumeOnState());
}

TEST_F(PersonalAudioEngineTest, EveryTableSoundPlaysAndTheLastPlayOfAnIdIsTheOneStopped) {
    LogCapture log;
    // Looping keeps the short tones from running out before the engine is asked about them.
    for (const auto& [id, file] : audio_->GetSoundMap()) audio_->playSound(id, true);
    ASSERT_EQ(audio_->GetLoopEffects().size(), 8u);
    for (const auto& [id, effect] : audio_->GetLoopEffects()) EXPECT_TRUE(engine().isEffectPlaying(effect)) << id;
    EXPECT_TRUE(log.lines().empty());

    // Id 5 is now started a second time while its first play still runs. The map has one entry per
    // id, so the second effect replaces the first there, and the first can no longer be stopped by
    // id.
    unsigned first = audio_->GetLoopEffects().at(5);
    audio_->playSound(5, true);
    unsigned second = audio_->GetLoopEffects().at(5);
    EXPECT_NE(first, second);
    audio_->stopLoopEffect(5);
    EXPECT_FALSE(engine().isEffectPlaying(second));
    EXPECT_TRUE(engine().isEffectPlaying(first));
    EXPECT_EQ(audio_->GetLoopEffects().count(5), 0u);
    // A second stop finds nothing and leaves the earlier play alone.
    audio_->stopLoopEffect(5);
    EXPECT_TRUE(engine().isEffectPlaying(first));
}

TEST_F(PersonalAudioEngineTest, IdsOutsideTheTableDoNothing) {
    LogCapture log;
    audio_->playSound(1, true);
    // A copy, so that later changes to the manager's map show up in the comparison.
    const std::map<int, unsigned int> before = audio_->GetLoopEffects();
    // 0 and 9 sit directly outside the table's 1 to 8; -1 and 100 lie further out.
    for (int id : {0, 9, -1, 100}) {
        audio_->playSound(id, true);
        audio_->stopLoopEffect(id);
        audio_->playMusic(id);
    }
    EXPECT_EQ(audio_->GetLoopEffects(), before);
    EXPECT_TRUE(engine().isEffectPlaying(before.at(1)));
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    EXPECT_TRUE(log.lines().empty());
    // The next sound that does start takes the next engine id: nothing was started in between.
    audio_->playSound(2, true);
    EXPECT_EQ(audio_->GetLoopEffects().at(2), before.at(1) + 1);
}

TEST_F(PersonalAudioEngineTest, TheSwitchWorksThroughBothVolumes) {
    audio_->playSound(1, true);
    // Taken before the switch, to show that an effect already running is silenced too.
    unsigned heardBefore = audio_->GetLoopEffects().at(1);

    audio_->SetVoiceEnable(false);
    EXPECT_FALSE(audio_->getEnableVoice());
    EXPECT_FALSE(audio_->GetMusicVolumeOnState());
    EXPECT_FALSE(audio_->GetSoundVolumeOnState());
    EXPECT_FLOAT_EQ(engine().getEffectVolume(heardBefore), 0.0f);
    // With the switch off a sound still starts, but at volume 0.
    audio_->playSound(3, true);
    unsigned startedOff = audio_->GetLoopEffects().at(3);
    EXPECT_TRUE(engine().isEffectPlaying(startedOff));
    EXPECT_FLOAT_EQ(engine().getEffectVolume(startedOff), 0.0f);

    // Switching on restores both volumes to 1.0 whatever they were set to in between.
    audio_->setEffectsVolume(0.4f);
    audio_->setBackgroundMusicVolume(0.6f);
    audio_->SetVoiceEnable(true);
    EXPECT_FLOAT_EQ(engine().getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), 1.0f);
    // The effect that started silent becomes audible, so switching on also reaches running
    // effects.
    EXPECT_FLOAT_EQ(engine().getEffectVolume(startedOff), 1.0f);
}

TEST_F(PersonalAudioEngineTest, SwitchingToTheCurrentValueLeavesTheVolumesAlone) {
    struct Row {
        bool switchTo;  // first switched to this, then volumes changed, then switched to it again
        float effects;
        float music;
    };
    // With sound on, a repeated "on" must not lift 0.4 and 0.0 to 1.0; with sound off, a repeated
    // "off" must not push 0.7 and 0.2 down to 0.
    for (Row row : {Row{true, 0.4f, 0.0f}, Row{false, 0.7f, 0.2f}}) {
        audio_->SetVoiceEnable(row.switchTo);
        audio_->setEffectsVolume(row.effects);
        audio_->setBackgroundMusicVolume(row.music);
        audio_->SetVoiceEnable(row.switchTo);
        EXPECT_FLOAT_EQ(engine().getEffectsVolume(), row.effects) << row.switchTo;
        EXPECT_FLOAT_EQ(engine().getBackgroundMusicVolume(), row.music) << row.switchTo;
        // These states follow the volume and not the switch: the first row reports music off with
        // the switch on, the second reports both on with the switch off.
        EXPECT_EQ(audio_->GetSoundVolumeOnState(), row.effects != 0.0f);
        EXPECT_EQ(audio_->GetMusicVolumeOnState(), row.music != 0.0f);
    }
}

TEST_F(PersonalAudioEngineTest, MusicLoopsAndPausesAndANamedSoundPlaysFromTheMusicFolder) {
    audio_->playMusic(8);
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    audio_->pauseBackgroundMusic();
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    audio_->resumeBackgroundMusic();
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());
    // Starts other music without a stop in between.
    audio_->playMusic(1);
    EXPECT_TRUE(engine().isBackgroundMusicPlaying());

    LogCapture log;
    // This overload takes a file name inside the music folder. It has no id to file the effect
    // under, so the map stays empty.
    audio_->playSound(std::string("04_Suck.ogg"));
    audio_->playSound(std::string("no_such_sound.ogg"));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("music/no_such_sound.ogg"), std::string::npos);
    EXPECT_TRUE(audio_->GetLoopEffects().empty());
}

TEST_F(PersonalAudioEngineTest, AWorkerPreloadsTheWholeTableAndCountsEveryFileEvenAMissingOne) {
    std::filesystem::remove(dir_.path() + "music/06_Touch_1.ogg");
    LogCapture log;
    std::atomic<int> loaded{0};
    std::vector<std::string> reported;
    // Only the callbacks touch the plain vector, and it is read after join(), so it needs no lock
    // while they run on the worker.
    std::thread worker([&] {
        for (const auto& [id, path] : audio_->GetSoundMap())
            audio_->preloadEffect(path, [&](const std::string& done) {
                reported.push_back(done);
                ++loaded;
            });
    });
    // Played while the worker may still be preloading, so both paths into the engine overlap.
    audio_->playSound(1, true);
    worker.join();
    EXPECT_EQ(loaded.load(), 8);
    std::vector<std::string> expected;
    for (const auto& [id, path] : audio_->GetSoundMap()) expected.push_back(path);
    // The missing file is reported in its own turn, so a progress count based on the callback
    // still reaches 8.
    EXPECT_EQ(reported, expected);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("06_Touch_1.ogg"), std::string::npos);
}

TEST_F(PersonalAudioEngineTest, AnEmptyPreloadCallbackThrowsAfterThePreload) {
    std::function<void(const std::string&)> empty;
    // The exception comes from calling an empty std::function; the sound itself stays playable
    // afterwards.
    EXPECT_THROW(audio_->preloadEffect("music/02_Cancel.ogg", empty), std::bad_function_call);
    audio_->playSound(2, true);
    EXPECT_TRUE(engine().isEffectPlaying(audio_->GetLoopEffects().at(2)));
}

TEST_F(PersonalAudioEngineTest, DestructionEndsTheEnginesAudio) {
    audio_->playSound(7, true);
    audio_->playMusic(7);
    unsigned effect = audio_->GetLoopEffects().at(7);
    // Switched off first, so that the true below shows the next manager does not inherit the
    // switch.
    audio_->SetVoiceEnable(false);
    PersonalAudioEngine::DestroyInstance();
    EXPECT_FALSE(engine().isEffectPlaying(effect));
    EXPECT_FALSE(engine().isBackgroundMusicPlaying());
    audio_ = PersonalAudioEngine::GetInstance();
    EXPECT_TRUE(audio_->getEnableVoice());
}

}  // namespace

namespace {
// PokeClock takes no arguments, so its time lives here, where the test can move it.
double g_pokeClock = 0.0;
double PokeClock() { return g_pokeClock; }
}  // namespace

// A crowded field pokes many times a second: the poke sounds are thinned to about three a second
// and each one heard differs a little from the last; other sounds and looping plays always start.
TEST_F(PersonalAudioEngineTest, PokesAreThinnedAndVariedWhileOtherSoundsAlwaysPlay) {
    g_pokeClock = 100.0;
    audio_->setSecondsSource(&PokeClock);
    int heard = 0;
    std::map<int, unsigned> last;  // the effect of each poke sound's last start
    std::vector<float> volumes;
    for (int i = 0; i < 200; ++i) {  // 10 s of pokes, 20 a second, cycling through 5, 6 and 7
        g_pokeClock = 100.0 + i * 0.05;
        const int id = 5 + i % 3;
        audio_->playSound(id);
        auto found = audio_->GetLoopEffects().find(id);
        // A thinned poke leaves the old effect id in the map, so only a changed id counts as
        // heard. last[id] yields 0 at first, which makes the first start count.
        if (found != audio_->GetLoopEffects().end() && found->second != last[id]) {
            last[id] = found->second;
            ++heard;
            if (volumes.size() < 2) volumes.push_back(engine().getEffectVolume(found->second));
        }
    }
    // Three a second over 10 s is about 30; the band leaves room for pokes that come only every
    // 0.05 s.
    EXPECT_GE(heard, 25);
    EXPECT_LE(heard, 32) << "more than about three pokes a second";
    ASSERT_EQ(volumes.size(), 2u);
    EXPECT_NE(volumes[0], volumes[1]) << "two pokes in a row sound the same";

    // Right after a poke: a button still clicks, and a looping poke still starts.
    audio_->playSound(1);
    audio_->playSound(5, true);
    EXPECT_TRUE(engine().isEffectPlaying(audio_->GetLoopEffects().at(1)));
    EXPECT_TRUE(engine().isEffectPlaying(audio_->GetLoopEffects().at(5)));
}
