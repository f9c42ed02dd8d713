// The lenient JSON reader: the strict and the saturating number reads side by side over one
// table of member values, and the log line a member of the wrong type leaves.
#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

#include "engine/base/JsonFields.h"
#include "tests/support/LogCapture.h"

namespace {

using engine::JsonFields;

TEST(JsonFields, StrictReadsRefuseWhatSaturatingReadsKeepInRange) {
    struct Case {
        const char* json;    // the value of member "n"
        int strict;          // getInt(fallback -1, range -1000 ... 1000)
        int saturated;       // getSaturatedInt(fallback -1)
        std::uint32_t word;  // readSaturated into a 32-bit word (unchanged 7 when not a number)
        bool complains;      // one log line from each read
    };
    const Case cases[] = {
        {"12", 12, 12, 12u, false},
        {"12.9", -1, 12, 12u, false},
        {"-3.7", -1, -3, 0u, false},
        {"99999999999", -1, INT_MAX, UINT32_MAX, false},
        {"-99999999999", -1, INT_MIN, 0u, false},
        {"18446744073709551615", -1, INT_MAX, UINT32_MAX, false},
        {"1e300", -1, INT_MAX, UINT32_MAX, false},
        {"\"12\"", -1, -1, 7u, true},
        {"true", -1, -1, 7u, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        rapidjson::Document document;
        document.Parse((std::string(R"({"n":)") + c.json + "}").c_str());
        ASSERT_FALSE(document.HasParseError());
        testing_support::LogCapture log;
        const JsonFields fields(document, "test.json");
        int strict = fields.getInt("n", -1, -1000, 1000);
        EXPECT_EQ(log.lines().size(), c.strict == -1 ? 1u : 0u) << "a strict read logs what it refuses";
        EXPECT_EQ(strict, c.strict);
        log.clear();
        EXPECT_EQ(fields.getSaturatedInt("n", -1), c.saturated);
        std::uint32_t word = 7;
        EXPECT_EQ(fields.readSaturated("n", word), !c.complains);
        EXPECT_EQ(word, c.word);
        EXPECT_EQ(log.lines().size(), c.complains ? 2u : 0u);
        if (c.complains) {
            EXPECT_NE(log.lines()[0].find("test.json: member \"n\""), std::string::npos);
        }
    }
}

TEST(JsonFields, AbsentMembersAndNonObjectsGiveTheDefaultSilently) {
    rapidjson::Document document;
    document.Parse(R"({"list": 3, "flag": 1})");
    testing_support::LogCapture log;
    const JsonFields fields(document, "test.json");
    int out = 5;
    EXPECT_FALSE(fields.readSaturated("missing", out));
    EXPECT_EQ(out, 5);
    EXPECT_FLOAT_EQ(fields.getSaturatedFloat("missing", 2.5f), 2.5f);
    EXPECT_FALSE(fields.isTrue("flag")) << "only the literal true is true";
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(fields.getArray("list"), nullptr);
    EXPECT_EQ(log.lines().size(), 1u);

    rapidjson::Document array;
    array.Parse("[1, 2]");
    EXPECT_EQ(JsonFields(array, "test.json").getSaturatedInt("n", 9), 9);
}

}  // namespace
