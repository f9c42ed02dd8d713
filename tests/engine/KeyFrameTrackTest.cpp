/*
 * Parses animation tracks from JSON and samples them at whole and fractional frames. Parsing sorts
 * the keys by frame, drops bad ones with a log line and refuses a track that is left with nothing
 * usable. Sampling then finds the keys around a frame: numbers blend between them by the earlier
 * key's ease, while flags and texts stay as they are until the next key is reached.
 */
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include "engine/scenefile/KeyFrameTrack.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::KeyFrameTrack;

// The document is destroyed on return, so the track must hold its own copies of paths and texts. A
// failed parse is reported but does not stop the calling test.
KeyFrameTrack parseTrack(const char* json) {
    rapidjson::Document doc;
    doc.Parse(json);
    KeyFrameTrack track;
    EXPECT_TRUE(KeyFrameTrack::parse(doc, "t.csb", track)) << json;
    return track;
}

TEST(KeyFrameTrack, NumericValuesBlendBetweenKeysAndHoldOutside) {
    // "tween" belongs to the stretch that starts at its key: frame 25 still blends towards key 30,
    // and frame 39.9 holds key 30's value. Frame 17.5 is 0.75 of the way from 10 to 20, giving 75
    // and 25.
    KeyFrameTrack track = parseTrack(R"({"node":"Panel","property":"position","keys":[
        {"frame":10,"value":[0,100]},{"frame":20,"value":[100,0]},{"frame":30,"value":[50,50],"tween":false},
        {"frame":40,"value":[0,0]}]})");
    struct Case {
        float frame;
        float x, y;
    } cases[] = {
        {0, 0, 100},                    // before the first key: the first key's value
        {10, 0, 100},    {15, 50, 50},  // linear half-way
        {17.5f, 75, 25}, {20, 100, 0},    {25, 75, 25},
        {30, 50, 50},    {39.9f, 50, 50},  // "tween": false holds until the next key
        {40, 0, 0},      {1000, 0, 0},     // after the last key: the last key's value
    };
    for (const Case& c : cases) {
        KeyFrameTrack::Value v = track.valueAt(c.frame);
        EXPECT_NEAR(v.value[0], c.x, 1e-4) << "frame " << c.frame;
        EXPECT_NEAR(v.value[1], c.y, 1e-4) << "frame " << c.frame;
    }
    EXPECT_EQ(track.nodePath(), "Panel");
    EXPECT_EQ(track.lastFrame(), 40);
}

// The ease of the first key shapes the stretch up to the second. At t = 0.25, "in" is t * t =
// 0.0625, "out" is 1 - 0.75 * 0.75 = 0.4375 and "inOut" is 2 * t * t = 0.125. The end value must
// be reached whatever the ease.
TEST(KeyFrameTrack, EasedCurvesShapeTheBlend) {
    struct Case {
        const char* ease;
        float atQuarter;
        float atHalf;
    } cases[] = {
        {"linear", 0.25f, 0.5f},
        {"in", 0.0625f, 0.25f},
        {"out", 0.4375f, 0.75f},
        {"inOut", 0.125f, 0.5f},
    };
    for (const Case& c : cases) {
        std::string json = std::string(R"({"property":"opacity","keys":[{"frame":0,"value":0,"ease":")") + c.ease +
                           R"("},{"frame":100,"value":255}]})";
        KeyFrameTrack track = parseTrack(json.c_str());
        EXPECT_NEAR(track.valueAt(25).value[0], 255 * c.atQuarter, 1e-3) << c.ease;
        EXPECT_NEAR(track.valueAt(50).value[0], 255 * c.atHalf, 1e-3) << c.ease;
        EXPECT_NEAR(track.valueAt(100).value[0], 255, 1e-3) << c.ease;
    }
}

TEST(KeyFrameTrack, VisibilityAndFramesChangeExactlyOnTheirKeys) {
    KeyFrameTrack visible =
        parseTrack(R"({"property":"visible","keys":[{"frame":0,"value":false},{"frame":10,"value":true}]})");
    // No rounding to the nearest key: 9.99 still has the old value.
    EXPECT_FALSE(visible.valueAt(9.99f).flag);
    EXPECT_TRUE(visible.valueAt(10).flag);

    KeyFrameTrack frames =
        parseTrack(R"({"property":"frame","keys":[{"frame":5,"value":"a.png"},{"frame":10,"value":"b.png"}]})");
    // Frame 0 lies before the first key at 5 and takes that key's text.
    EXPECT_EQ(*frames.valueAt(0).text, "a.png");
    EXPECT_EQ(*frames.valueAt(9.5f).text, "a.png");
    EXPECT_EQ(*frames.valueAt(10).text, "b.png");
}

TEST(KeyFrameTrack, KeysAreSortedAndTheLaterOfTwoOnOneFrameWins) {
    // Scale may be one number or a pair. The keys come unsorted, and of the two on frame 20 the
    // pair, listed later, stays. Frame 10 is then half-way from 1 to 4, which is 2.5.
    KeyFrameTrack track = parseTrack(R"({"property":"scale","keys":[
        {"frame":20,"value":2},{"frame":0,"value":[1,3]},{"frame":20,"value":[4,5]}]})");
    ASSERT_EQ(track.keys().size(), 2u);
    EXPECT_EQ(track.keys()[0].frame, 0);
    EXPECT_FLOAT_EQ(track.valueAt(20).value[0], 4);
    EXPECT_FLOAT_EQ(track.valueAt(20).value[1], 5);
    EXPECT_FLOAT_EQ(track.valueAt(10).value[0], 2.5f);
}

TEST(KeyFrameTrack, BadKeysAreSkippedWithALogLineAndUnusableTracksRefused) {
    testing_support::LogCapture capture;
    // The first four keys fail on a text value, a negative frame, a fractional frame and no frame.
    // The fifth is kept despite its unknown ease, so the track has one key and frame 0 takes its
    // 90.
    KeyFrameTrack track = parseTrack(R"({"property":"rotation","keys":[
        {"frame":0,"value":"ten"},{"frame":-1,"value":5},{"frame":1.5,"value":5},{"value":5},
        {"frame":4,"value":90,"ease":"bounce"}]})");
    ASSERT_EQ(track.keys().size(), 1u);
    EXPECT_FLOAT_EQ(track.valueAt(0).value[0], 90);
    EXPECT_EQ(capture.lines().size(), 5u);  // four bad keys and the unknown ease
    EXPECT_TRUE(capture.contains("bounce"));

    // In turn: an unknown property, a sole key out of range, a colour with two components, no
    // keys, and a root that is not an object.
    const char* unusable[] = {
        R"({"property":"skew","keys":[{"frame":0,"value":1}]})",
        R"({"property":"opacity","keys":[{"frame":0,"value":300}]})",
        R"({"property":"color","keys":[{"frame":0,"value":[1,2]}]})",
        R"({"property":"opacity"})",
        R"([1, 2])",
    };
    for (const char* json : unusable) {
        // Cleared for each track, so each has to log its own refusal.
        capture.clear();
        rapidjson::Document doc;
        doc.Parse(json);
        KeyFrameTrack out;
        EXPECT_FALSE(KeyFrameTrack::parse(doc, "t.csb", out)) << json;
        EXPECT_FALSE(capture.lines().empty()) << json;
    }
}

}  // namespace
