/*
 * Pins down a reversible text scramble and a file-name lookup through one shared DataEncode
 * instance. Encoding moves a printable character forward by its position in the string, and
 * decoding the result has to return the original bytes. The fixture gets the instance before a
 * test and destroys it afterwards.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/user/DataEncode.h"

namespace {

class DataEncodeTest : public ::testing::Test {
protected:
    void SetUp() override { encode_ = DataEncode::GetInstance(); }
    void TearDown() override { DataEncode::DestroyInstance(); }
    DataEncode* encode_ = nullptr;
};

TEST_F(DataEncodeTest, ScramblesPrintablesByPosition) {
    struct Case {
        std::string plain;
        std::string scrambled;
    };
    // There are 94 characters from '!' to '~'. "abc" moves by 0, 1 and 2 to give "ace". A space
    // stays as it is but still takes up a position, so the b in "a b" moves by 2.
    const Case cases[] = {
        {"abc", "ace"},
        {"~~", "~!"},  // the second tilde wraps to the start of the printable range
        {"a b", "a d"},
        {std::string("\x7f\x01\x80\xff", 4), std::string("\x7f\x01\x80\xff", 4)},
        {"", ""},
        {std::string(95, '!'),
         [] {
             std::string s;
             for (int i = 0; i < 94; ++i) s += static_cast<char>(33 + i);
             return s + "!";  // position 94 starts the rotation over
         }()},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(encode_->GetEncodeData(c.plain), c.scrambled) << c.plain;
        EXPECT_EQ(encode_->GetDecodeData(c.scrambled), c.plain) << c.plain;
    }
}

TEST_F(DataEncodeTest, UnscramblingInvertsEveryByteAtEveryPosition) {
    std::string all;
    // Three rounds put a byte value b at positions b, 256 + b and 512 + b, which are different
    // shifts modulo 94.
    for (int round = 0; round < 3; ++round)
        for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    std::string scrambled = encode_->GetEncodeData(all);
    EXPECT_EQ(scrambled.size(), all.size());
    EXPECT_NE(scrambled, all);
    EXPECT_EQ(encode_->GetDecodeData(scrambled), all);
    std::string json = R"({"Coin":120,"OwnPlanet":[{"PlanetType":0}],"AlienPosX":360.5})";
    EXPECT_EQ(encode_->GetDecodeData(encode_->GetEncodeData(json)), json);
}

TEST_F(DataEncodeTest, FileNameTableMapsKnownNamesOnly) {
    EXPECT_FALSE(encode_->GetEncodeFileName("image/shared.plist").empty());
    EXPECT_NE(encode_->GetEncodeFileName("image/shared.plist"), encode_->GetEncodeFileName("image/loading.plist"));
    // An unknown name yields an empty string, not the name itself.
    EXPECT_EQ(encode_->GetEncodeFileName("no/such/file.png"), "");
}

}  // namespace
