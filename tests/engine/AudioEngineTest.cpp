/*
 * Checks the audio engine's contract against real Ogg files in a temporary search path. The first
 * group of tests runs once on a silent backend and once on an SDL mixer backend, so both must
 * agree on ids, volumes, music state and logging. Later tests cover what the mixer alone does:
 * damaged files, pitch and pan, busy voices and resampling, and then the fallback to silence when
 * no device can be opened. Effect ids tie the calls together: playEffect hands one out, and the
 * stop, volume and playing queries take it back, with 0 meaning nothing started.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/MixerAudioBackend.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/OggTone.h"
#include "tests/support/TempDir.h"

namespace {

using engine::AudioEngine;
using testing_support::LogCapture;
using testing_support::TempDir;

// Sound files written for each test under a temporary search path, restored afterwards.
class AudioFiles {
public:
    // The old paths are copied in the initializer list, before the body replaces them, so the
    // destructor has the original list to put back.
    AudioFiles() : saved_(engine::FileUtils::getInstance().getSearchPaths()) {
        engine::FileUtils::getInstance().setSearchPaths({dir_.path()});
        EXPECT_TRUE(testing_support::writeOggTone(dir_.path() + "tone.ogg", 0.2));
        EXPECT_TRUE(testing_support::writeOggTone(dir_.path() + "other.ogg", 0.1));
        // The text starts with the Ogg page signature but holds no valid stream, so the file
        // exists and can be found yet cannot be decoded.
        std::ofstream(dir_.path() + "damaged.ogg") << "OggS but not really a vorbis stream";
    }
    // The destructor body runs before the members are destroyed, so the search path stops naming
    // the temporary directory before dir_ goes away.
    ~AudioFiles() { engine::FileUtils::getInstance().setSearchPaths(saved_); }

private:
    TempDir dir_;
    std::vector<std::string> saved_;
};

// The device backend runs on SDL's dummy driver (ctest sets it; a hand run gets it here too).
std::unique_ptr<engine::AudioBackend> openMixer() {
    // The final 0 keeps a driver that is already set. The variable has to be in place before open,
    // because SDL reads it when audio starts.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::string error;
    std::unique_ptr<engine::MixerAudioBackend> mixer = engine::MixerAudioBackend::open(&error);
    // gtest's ASSERT macros need a void function, so a failed open is recorded here and the null
    // pointer is still returned to the caller.
    EXPECT_NE(mixer, nullptr) << "SDL_mixer on the dummy driver: " << error;
    return mixer;
}

// One parameter of the suite: the name becomes the test's suffix, and the factory is what the
// engine under test opens its backend with.
struct BackendCase {
    const char* name;
    AudioEngine::BackendFactory factory;
};
// gtest finds this overload by argument-dependent lookup and prints the name in failure messages
// instead of the struct's raw bytes.
void PrintTo(const BackendCase& backend, std::ostream* out) { *out << backend.name; }

class EveryBackend : public testing::TestWithParam<BackendCase> {
protected:
    // Declaration order matters: the files and search path are ready before engine_ is built, and
    // engine_ is destroyed before they are taken away.
    AudioFiles files_;
    AudioEngine engine_{GetParam().factory};
};

// Each TEST_P below runs once per case, under names such as
// Audio/EveryBackend.MusicPlaysPausesResumesAndStops/Mixer. The names must be unique and free of
// spaces or punctuation for gtest to accept them.
INSTANTIATE_TEST_SUITE_P(Audio, EveryBackend,
                         testing::Values(BackendCase{"Silent",
                                                     [] { return std::make_unique<engine::SilentAudioBackend>(); }},
                                         BackendCase{"Mixer", openMixer}),
                         [](const testing::TestParamInfo<BackendCase>& info) { return std::string(info.param.name); });

// A failed request returns 0 and leaves the counter alone: the five calls give 1, 0, 2, 0, 3, so
// the id after a missing file follows directly on the last started one.
TEST_P(EveryBackend, IdsCountUpFromOneAndOnlyStartedEffectsTakeOne) {
    LogCapture log;
    EXPECT_EQ(engine_.playEffect("tone.ogg"), 1u);
    EXPECT_EQ(engine_.playEffect("missing.ogg"), 0u);
    EXPECT_EQ(engine_.playEffect("tone.ogg", true), 2u);
    EXPECT_EQ(engine_.playEffect("missing.ogg", true), 0u);
    EXPECT_EQ(engine_.playEffect("other.ogg", false, 1.5f, -0.5f, 0.5f), 3u);
    // A missing file is reported once, however often it is asked for.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("missing.ogg"), std::string::npos);
}

TEST_P(EveryBackend, LoopsPlayUntilStoppedAndStopTouchesOnlyItsOwnId) {
    unsigned first = engine_.playEffect("tone.ogg", true);
    unsigned second = engine_.playEffect("other.ogg", true);
    EXPECT_TRUE(engine_.isEffectPlaying(first));
    EXPECT_TRUE(engine_.isEffectPlaying(second));
    engine_.stopEffect(first);
    EXPECT_FALSE(engine_.isEffectPlaying(first));
    EXPECT_TRUE(engine_.isEffectPlaying(second));
    // Stopping 0, an id that has already been stopped or one never handed out must do nothing, and
    // the second loop has to survive all three.
    for (unsigned unknown : {0u, first, 999u}) engine_.stopEffect(unknown);
    EXPECT_TRUE(engine_.isEffectPlaying(second));
    unsigned third = engine_.playEffect("tone.ogg", true);
    engine_.stopAllEffects();
    EXPECT_FALSE(engine_.isEffectPlaying(second));
    EXPECT_FALSE(engine_.isEffectPlaying(third));
}

// The volume reported for an effect is its own gain times the shared effects volume, worked out
// anew when the shared one changes: 0.5 x 1 is 0.5, 0.5 x 0 is 0, and back at 1 it is 0.5 again.
// The tolerance leaves room for rounding.
TEST_P(EveryBackend, EffectsAreHeardAtGainTimesEffectsVolumeAndFollowItsChanges) {
    unsigned loud = engine_.playEffect("tone.ogg", true, 1.0f, 0.0f, 1.0f);
    unsigned half = engine_.playEffect("tone.ogg", true, 1.0f, 0.0f, 0.5f);
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(loud), 1.0f);
    EXPECT_NEAR(engine_.getEffectVolume(half), 0.5f, 0.01f);
    engine_.setEffectsVolume(0.0f);
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(loud), 0.0f);
    // Starting at volume 0 must still start the loop, not skip it, or raising the volume later
    // would have nothing to make audible.
    unsigned startedSilent = engine_.playEffect("other.ogg", true);
    EXPECT_TRUE(engine_.isEffectPlaying(startedSilent));
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(startedSilent), 0.0f);
    engine_.setEffectsVolume(1.0f);
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(startedSilent), 1.0f);
    EXPECT_NEAR(engine_.getEffectVolume(half), 0.5f, 0.01f);
    engine_.stopEffect(loud);
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(loud), 0.0f);
}

TEST_P(EveryBackend, VolumesAreClampedAndNonNumbersCountAsSilence) {
    struct Row {
        float given;
        float kept;
    };
    // NaN needs its own row because its comparisons are all false, so a clamp built from
    // comparisons alone may let it through. Infinity is an ordinary too-large value and becomes 1.
    for (Row row : {Row{0.25f, 0.25f}, Row{-1.0f, 0.0f}, Row{3.0f, 1.0f}, Row{NAN, 0.0f}, Row{INFINITY, 1.0f}}) {
        engine_.setEffectsVolume(row.given);
        engine_.setBackgroundMusicVolume(row.given);
        EXPECT_FLOAT_EQ(engine_.getEffectsVolume(), row.kept) << row.given;
        EXPECT_FLOAT_EQ(engine_.getBackgroundMusicVolume(), row.kept) << row.given;
    }
    engine_.setEffectsVolume(1.0f);
    // Pitch, pan and gain are all out of range here, and the effect must start anyway. The gain of
    // 4 counts as 1, so the reported volume is 1 x 1.
    unsigned overdriven = engine_.playEffect("tone.ogg", true, NAN, 7.0f, 4.0f);
    EXPECT_NE(overdriven, 0u);
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(overdriven), 1.0f);
}

TEST_P(EveryBackend, MusicPlaysPausesResumesAndStops) {
    engine_.playBackgroundMusic("tone.ogg", true);
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    // Paused music reports as not playing, so this query alone cannot tell paused from stopped.
    engine_.pauseBackgroundMusic();
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    engine_.resumeBackgroundMusic();
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    engine_.stopBackgroundMusic();
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    engine_.playBackgroundMusic("tone.ogg", true);
    EXPECT_TRUE(engine_.isBackgroundMusicPlaying());
    engine_.stopBackgroundMusic(true);
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());

    // The capture begins only now, so the single line counted below comes from the missing file
    // and not from the calls above.
    LogCapture log;
    engine_.playBackgroundMusic("missing.ogg", true);
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    EXPECT_EQ(log.lines().size(), 1u);
}

TEST_P(EveryBackend, EndSilencesEverythingResetsVolumesAndTheNextCallReopens) {
    unsigned loop = engine_.playEffect("tone.ogg", true);
    engine_.playBackgroundMusic("tone.ogg", true);
    engine_.setEffectsVolume(0.3f);
    // Both volumes are moved away from 1 first, otherwise the check after end() could not show
    // that they are reset.
    engine_.setBackgroundMusicVolume(0.0f);
    engine_.end();
    EXPECT_FALSE(engine_.isEffectPlaying(loop));
    EXPECT_FALSE(engine_.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(engine_.getEffectsVolume(), 1.0f);
    EXPECT_FLOAT_EQ(engine_.getBackgroundMusicVolume(), 1.0f);
    unsigned after = engine_.playEffect("tone.ogg", true);
    // Numbering carries on across end(), so an id kept from before cannot match an effect started
    // afterwards.
    EXPECT_EQ(after, loop + 1);
    EXPECT_TRUE(engine_.isEffectPlaying(after));
    EXPECT_FLOAT_EQ(engine_.getEffectVolume(after), 1.0f);
}

TEST_P(EveryBackend, PreloadFromAWorkerWhileTheMainThreadPlays) {
    LogCapture log;
    const std::vector<std::string> names = {"tone.ogg", "other.ogg", "missing.ogg", "tone.ogg"};
    std::atomic<int> done{0};
    // vector<bool> packs several elements into one word, so even different elements must not be
    // written from two threads. Only the worker writes here, and the main thread reads after join.
    std::vector<bool> loaded(names.size());
    std::thread worker([&] {
        for (std::size_t i = 0; i < names.size(); ++i) {
            loaded[i] = engine_.preloadEffect(names[i]);
            ++done;
        }
    });
    std::vector<unsigned> played;
    for (int i = 0; i < 20; ++i) played.push_back(engine_.playEffect(i % 2 ? "tone.ogg" : "other.ogg", true));
    worker.join();
    EXPECT_EQ(done.load(), 4);
    EXPECT_EQ(loaded, (std::vector<bool>{true, true, false, true}));
    // Preloading takes no ids, so the 20 plays get exactly 1 to 20 however the two threads
    // interleave.
    for (std::size_t i = 0; i < played.size(); ++i) EXPECT_EQ(played[i], i + 1);
    EXPECT_TRUE(log.contains("missing.ogg"));
}

// Preload, effect and music all ask for the same bad file, yet one line is logged in total. The
// failures use up no id either, so the good effect at the end gets 1.
TEST(MixerAudioBackend, ADamagedFileIsLoggedOnceAndPlaysNothing) {
    AudioFiles files;
    AudioEngine engine(openMixer);
    LogCapture log;
    EXPECT_FALSE(engine.preloadEffect("damaged.ogg"));
    EXPECT_EQ(engine.playEffect("damaged.ogg", true), 0u);
    engine.playBackgroundMusic("damaged.ogg", true);
    EXPECT_FALSE(engine.isBackgroundMusicPlaying());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("damaged.ogg"), std::string::npos);
    EXPECT_EQ(engine.playEffect("tone.ogg", true), 1u);
}

TEST(MixerAudioBackend, PitchedAndPannedEffectsPlay) {
    AudioFiles files;
    AudioEngine engine(openMixer);
    for (float pitch : {0.5f, 0.75f, 1.0f, 2.0f})
        for (float pan : {-1.0f, 0.0f, 0.3f, 1.0f}) {
            unsigned id = engine.playEffect("tone.ogg", true, pitch, pan, 0.8f);
            EXPECT_TRUE(engine.isEffectPlaying(id)) << pitch << " " << pan;
            EXPECT_NEAR(engine.getEffectVolume(id), 0.8f, 0.01f);
            // Stopping each loop frees its voice, so none of the 16 pitch and pan combinations can
            // fail for lack of one.
            engine.stopEffect(id);
        }
}

TEST(MixerAudioBackend, WhenEveryVoiceIsBusyANewEffectIsDroppedButKeepsItsId) {
    AudioFiles files;
    AudioEngine engine(openMixer);
    std::vector<unsigned> loops;
    for (int i = 0; i < engine::MixerAudioBackend::kVoiceCount; ++i)
        loops.push_back(engine.playEffect("tone.ogg", true));
    // A dropped effect differs from a missing file: the file loads, so an id is used and returned,
    // but no voice plays it and the query says false.
    unsigned dropped = engine.playEffect("other.ogg", true);
    EXPECT_EQ(dropped, loops.back() + 1);
    EXPECT_FALSE(engine.isEffectPlaying(dropped));
    for (unsigned id : loops) EXPECT_TRUE(engine.isEffectPlaying(id));
    // The voice freed by a stop goes to the next effect; the old id no longer reaches it.
    engine.stopEffect(loops[5]);
    unsigned next = engine.playEffect("other.ogg", true);
    EXPECT_TRUE(engine.isEffectPlaying(next));
    engine.stopEffect(loops[5]);
    EXPECT_TRUE(engine.isEffectPlaying(next));
}

// Output frame i is the input at position i x pitch, blended linearly between neighbours, up to
// the last input frame. At pitch 0.5, three frames are read at 0, 0.5, 1, 1.5 and 2, giving five.
// Stereo blends each channel separately: halfway between (0, -1000) and (100, 1000) lies (50, 0).
TEST(MixerAudioBackend, ResampleReadsTheInputAtPitchTimesTheFrameIndex) {
    struct Row {
        float pitch;
        std::vector<std::int16_t> in;
        int channels;
        std::vector<std::int16_t> out;
    };
    const std::vector<Row> rows = {
        {1.0f, {0, 100, 200, 300}, 1, {0, 100, 200, 300}},
        {2.0f, {0, 100, 200, 300, 400}, 1, {0, 200, 400}},
        {0.5f, {0, 100, 200}, 1, {0, 50, 100, 150, 200}},
        {0.5f, {0, -1000, 100, 1000}, 2, {0, -1000, 50, 0, 100, 1000}},
        {2.0f, {7}, 1, {7}},
        {2.0f, {}, 1, {}},
    };
    // resample takes a count of frames, not samples, hence the division by the channel count.
    for (const Row& row : rows)
        EXPECT_EQ(engine::MixerAudioBackend::resample(
                      row.in.data(), row.in.size() / static_cast<std::size_t>(row.channels), row.channels, row.pitch),
                  row.out)
            << "pitch " << row.pitch << ", " << row.channels << " channel(s)";
}

TEST(AudioEngineDefault, NoAudioDeviceMeansTheSilentBackendAnnouncedInOneLine) {
    AudioFiles files;
    const char* previous = std::getenv("SDL_AUDIODRIVER");
    // The value is copied because setenv may invalidate the pointer that getenv returned.
    std::string saved = previous ? previous : "";
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    LogCapture log;
    AudioEngine engine;
    unsigned id = engine.playEffect("tone.ogg", true);
    // The driver is restored only after the first effect, so the bad name holds whenever the
    // engine opens its backend, and before the checks, so a failing ASSERT cannot leave it set for
    // later tests. A variable that was unset is removed again, not left empty.
    if (previous) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");

    EXPECT_EQ(id, 1u);
    EXPECT_TRUE(engine.isEffectPlaying(id));
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("silent"), std::string::npos);
}

TEST(AudioEngineDefault, ASecondEngineWhileTheDeviceIsHeldFallsBackToSilence) {
    AudioFiles files;
    AudioEngine holder(openMixer);
    // Playing first makes sure the holder really has the device open before the second backend is
    // requested.
    ASSERT_EQ(holder.playEffect("tone.ogg", true), 1u);
    LogCapture log;
    std::unique_ptr<engine::AudioBackend> second = AudioEngine::openDefaultBackend();
    EXPECT_NE(dynamic_cast<engine::SilentAudioBackend*>(second.get()), nullptr);
    EXPECT_TRUE(log.contains("already open"));
    // The refused second open must leave the first engine's loop running.
    EXPECT_TRUE(holder.isEffectPlaying(1));
}

}  // namespace
