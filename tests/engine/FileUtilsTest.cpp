#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override { saved_ = files().getSearchPaths(); }
    void TearDown() override { files().setSearchPaths(saved_); }
    static engine::FileUtils& files() { return engine::FileUtils::getInstance(); }
    testing_support::TempDir dir_;
    std::vector<std::string> saved_;
};

TEST_F(FileUtilsTest, FirstSearchPathHoldingTheFileWins) {
    writeFile(dir_.path() + "a/image/x.txt", "from a");
    writeFile(dir_.path() + "b/image/x.txt", "from b");
    writeFile(dir_.path() + "b/image/y.txt", "only b");
    files().setSearchPaths({dir_.path() + "a", dir_.path() + "b/"});
    EXPECT_EQ(files().getStringFromFile("image/x.txt"), "from a");
    EXPECT_EQ(files().getStringFromFile("image/y.txt"), "only b");
    EXPECT_EQ(files().fullPathForFilename("image/y.txt"), dir_.path() + "b/image/y.txt");
    EXPECT_FALSE(files().isFileExist("image/z.txt"));
    EXPECT_FALSE(files().isFileExist("image"));  // a directory is not a file
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyAndSaysSo) {
    files().setSearchPaths({dir_.path()});
    bool ok = true;
    EXPECT_TRUE(files().getDataFromFile("nothing", &ok).empty());
    EXPECT_FALSE(ok);
    writeFile(dir_.path() + "bin", std::string("\0\1\2", 3));
    EXPECT_EQ(files().getDataFromFile("bin", &ok).size(), 3u);
    EXPECT_TRUE(ok);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    std::string path = dir_.path() + "_0";
    writeFile(path, "old content that is longer");
    ASSERT_TRUE(files().writeFileAtomically(path, "new"));
    EXPECT_EQ(files().getStringFromFile(path), "new");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) (void)entry, ++entries;
    EXPECT_EQ(entries, 1);
}

TEST_F(FileUtilsTest, TheWriteListenerHearsOfEveryWrittenFileAndNoFailedOne) {
    std::vector<std::string> heard;
    files().setWriteListener([&heard](const std::string& path) { heard.push_back(path); });
    testing_support::LogCapture capture;
    EXPECT_TRUE(files().writeFileAtomically(dir_.path() + "_0", "save"));
    EXPECT_FALSE(files().writeFileAtomically(dir_.path() + "missing/_0", "save"));
    EXPECT_TRUE(files().writeFileAtomically(dir_.path() + "language", "2"));
    files().setWriteListener(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{dir_.path() + "_0", dir_.path() + "language"}));
}

TEST_F(FileUtilsTest, FailedAtomicWriteLogsAndKeepsTheOldFile) {
    std::string sub = dir_.path() + "locked";
    std::filesystem::create_directories(sub);
    writeFile(sub + "/_0", "old");
    ::chmod(sub.c_str(), 0500);
    testing_support::LogCapture capture;
    bool written = files().writeFileAtomically(sub + "/_0", "new");
    ::chmod(sub.c_str(), 0700);
    if (::geteuid() == 0) GTEST_SKIP() << "root ignores directory permissions";
    EXPECT_FALSE(written);
    EXPECT_TRUE(capture.contains("FileUtils"));
    EXPECT_EQ(files().getStringFromFile(sub + "/_0"), "old");
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndEndsInSlash) {
    std::string saved = files().getWritablePath();
    files().setWritablePath(dir_.path() + "data/deep");
    EXPECT_EQ(files().getWritablePath(), dir_.path() + "data/deep/");
    EXPECT_TRUE(std::filesystem::is_directory(dir_.path() + "data/deep"));
    files().setWritablePath(saved);
}

}  // namespace
