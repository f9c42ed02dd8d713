// The language the desktop host keeps between runs: what a "language" file recalls, what the
// game's language message leaves in it, and that the save file is not touched.
#include "desktop/LanguageMemory.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "desktop/DesktopHost.h"
#include "engine/platform/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

class LanguageMemoryTest : public testing_support::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        savedWritable_ = engine::FileUtils::getInstance().getWritablePath();
        engine::FileUtils::getInstance().setWritablePath(dir_.path());
    }
    void TearDown() override {
        engine::FileUtils::getInstance().setWritablePath(savedWritable_);
        EngineFixture::TearDown();
    }

    std::string file() const { return config_.path() + "orbling/" + LanguageMemory::kFileName; }
    std::string oldFile() const { return dir_.path() + LanguageMemory::kFileName; }
    void write(const std::string& bytes) const {
        std::filesystem::create_directories(config_.path() + "orbling");
        std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes;
    }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    testing_support::TempDir dir_;  // the writable directory (save file)
    testing_support::TempDir config_;
    testing_support::ScopedEnv configHome_{"XDG_CONFIG_HOME", config_.path().c_str()};
    testing_support::LogCapture log_;
    std::string savedWritable_;
};

TEST_F(LanguageMemoryTest, NothingIsRecalledBeforeAChoiceAndAChoiceIsRecalledAfter) {
    EXPECT_EQ(LanguageMemory::recall(), std::nullopt);
    EXPECT_TRUE(log_.lines().empty());
    for (int language : {2, 0, 1}) {
        SCOPED_TRACE(language);
        ASSERT_TRUE(LanguageMemory::remember(std::to_string(language)));
        EXPECT_EQ(read(), std::to_string(language));
        EXPECT_EQ(LanguageMemory::recall(), language);
    }
}

// Anything but one of the three digits (a trailing line end aside) recalls nothing, in one line.
TEST_F(LanguageMemoryTest, ADamagedFileRecallsNothingWithALogLine) {
    struct Case {
        const char* bytes;
        std::optional<int> recalled;
    };
    const Case cases[] = {{"1\n", 1},           {"2\r\n", 2},         {"", std::nullopt},  {"3", std::nullopt},
                          {"-1", std::nullopt}, {"12", std::nullopt}, {"x", std::nullopt}, {"1 2", std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        log_.clear();
        write(c.bytes);
        EXPECT_EQ(LanguageMemory::recall(), c.recalled);
        EXPECT_EQ(log_.lines().size(), c.recalled ? 0u : 1u);
    }
}

// The file earlier versions kept beside the save file is recalled once and moved to the
// configuration directory; a configuration file already there wins and the old one stays put.
TEST_F(LanguageMemoryTest, TheOldFileBesideTheSaveIsMovedToTheConfigurationDirectory) {
    std::ofstream(oldFile()) << "1\n";
    EXPECT_EQ(LanguageMemory::recall(), 1);
    EXPECT_EQ(read(), "1");
    EXPECT_FALSE(std::filesystem::exists(oldFile()));
    EXPECT_EQ(LanguageMemory::recall(), 1);

    std::ofstream(oldFile()) << "2";
    EXPECT_EQ(LanguageMemory::recall(), 1);
    EXPECT_TRUE(std::filesystem::exists(oldFile()));
}

// A damaged old file is not moved: it recalls nothing, as a damaged new one does.
TEST_F(LanguageMemoryTest, ADamagedOldFileIsNotMoved) {
    std::ofstream(oldFile()) << "7";
    EXPECT_EQ(LanguageMemory::recall(), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(file()));
    EXPECT_EQ(log_.lines().size(), 1u);
}

TEST_F(LanguageMemoryTest, ATextThatIsNoLanguageKeepsTheRememberedOne) {
    ASSERT_TRUE(LanguageMemory::remember("1"));
    for (const char* text : {"", "3", "01", "2 ", "English"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(LanguageMemory::remember(text));
        EXPECT_EQ(LanguageMemory::recall(), 1);
    }
}

// The game's message 21 reaches the host, which keeps the choice in the configuration directory,
// never in the save file.
TEST_F(LanguageMemoryTest, TheHostRemembersTheLanguageTheGameReports) {
    DesktopHost host([](int, const std::string&) {}, kFont);
    host.sendMessageToJava(DesktopHost::kLanguageChosen, "2");
    EXPECT_EQ(LanguageMemory::recall(), 2);
    EXPECT_EQ(host.getUi().getLanguage(), 2);
    host.sendMessageToJava(DesktopHost::kLanguageChosen, "9");
    EXPECT_EQ(LanguageMemory::recall(), 2);
    EXPECT_FALSE(std::filesystem::exists(dir_.path() + "_0"));
}

}  // namespace
