/*
 * Exercises file lookup, reading, atomic writing and the choice of a per-user folder against real
 * files in a temporary directory. FileUtils is one shared object, so search paths, the writable
 * path, the write listener and the current directory outlive a test and have to be put back.
 * Lookups by name go through the search paths, while readFile takes its path as given. The last
 * test needs no files: it sets environment variables and compares the resulting paths.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>

#include "engine/platform/FileUtils.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedEnv.h"
#include "tests/support/TempDir.h"

namespace {

// Creates missing parent folders first, because opening a stream does not. The stream is a
// temporary, so the file is flushed and closed by the end of its statement.
void writeFile(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

class FileUtilsTest : public ::testing::Test {
protected:
    // Saved before each test and restored after it, since the search paths belong to the shared
    // object.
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
    // One path has a closing slash and the other has not; both must work.
    files().setSearchPaths({dir_.path() + "a", dir_.path() + "b/"});
    EXPECT_EQ(files().getStringFromFile("image/x.txt"), "from a");
    EXPECT_EQ(files().getStringFromFile("image/y.txt"), "only b");
    EXPECT_EQ(files().fullPathForFilename("image/y.txt"), dir_.path() + "b/image/y.txt");
    EXPECT_FALSE(files().isFileExist("image/z.txt"));
    EXPECT_FALSE(files().isFileExist("image"));  // a directory is not a file
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyAndSaysSo) {
    files().setSearchPaths({dir_.path()});
    // Starts as true so that the false below must come from the call.
    bool ok = true;
    EXPECT_TRUE(files().getDataFromFile("nothing", &ok).empty());
    EXPECT_FALSE(ok);
    // The length is given because the text begins with a zero byte, which would otherwise end the
    // string at once.
    writeFile(dir_.path() + "bin", std::string("\0\1\2", 3));
    EXPECT_EQ(files().getDataFromFile("bin", &ok).size(), 3u);
    EXPECT_TRUE(ok);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    std::string path = dir_.path() + "_0";
    // The old text is longer than the new one, so writing over it in place would leave a tail
    // behind.
    writeFile(path, "old content that is longer");
    ASSERT_TRUE(files().writeFileAtomically(path, "new"));
    EXPECT_EQ(files().getStringFromFile(path), "new");
    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path())) (void)entry, ++entries;
    // A forgotten temporary would sit beside the target and make this 2.
    EXPECT_EQ(entries, 1);
}

TEST_F(FileUtilsTest, TheWriteListenerHearsOfEveryWrittenFileAndNoFailedOne) {
    std::vector<std::string> heard;
    files().setWriteListener([&heard](const std::string& path) { heard.push_back(path); });
    testing_support::LogCapture capture;
    EXPECT_TRUE(files().writeFileAtomically(dir_.path() + "_0", "save"));
    // The folder "missing" does not exist, so this write fails, and the path must not show up in
    // the list.
    EXPECT_FALSE(files().writeFileAtomically(dir_.path() + "missing/_0", "save"));
    EXPECT_TRUE(files().writeFileAtomically(dir_.path() + "language", "2"));
    // The listener refers to a local vector and the shared object outlives it, so it has to be
    // removed before the test ends.
    files().setWriteListener(nullptr);
    EXPECT_EQ(heard, (std::vector<std::string>{dir_.path() + "_0", dir_.path() + "language"}));
}

TEST_F(FileUtilsTest, FailedAtomicWriteLogsAndKeepsTheOldFile) {
    std::string sub = dir_.path() + "locked";
    std::filesystem::create_directories(sub);
    writeFile(sub + "/_0", "old");
    ::chmod(sub.c_str(), 0500);
    // With mode 0500 the folder can be read and entered, but no file can be created or replaced in
    // it.
    testing_support::LogCapture capture;
    bool written = files().writeFileAtomically(sub + "/_0", "new");
    ::chmod(sub.c_str(), 0700);
    // Checked after the permissions are restored, so that a skipped run also leaves a folder that
    // can be deleted.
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

TEST_F(FileUtilsTest, RelativeWritablePathIsMadeAbsoluteOnceWhenSet) {
    std::string saved = files().getWritablePath();
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    // The path is resolved against the current directory of this moment; the later change of
    // directory must not move it.
    files().setWritablePath("save/../save");
    std::filesystem::create_directories(dir_.path() + "elsewhere");
    std::filesystem::current_path(dir_.path() + "elsewhere");
    std::string writable = files().getWritablePath();
    // The old directory comes back before the checks, and before the shared object gets its former
    // path again.
    std::filesystem::current_path(before);
    files().setWritablePath(saved);
    EXPECT_EQ(writable, std::filesystem::path(dir_.path() + "save/").lexically_normal().string());
}

TEST_F(FileUtilsTest, ReadFileTakesThePathItselfAndTellsMissingFromUnreadable) {
    writeFile(dir_.path() + "assets/_0", "an asset");
    files().setSearchPaths({dir_.path() + "assets"});
    writeFile(dir_.path() + "data/_0", "the save");
    // One byte over the limit of 100 that is passed to readFile below.
    writeFile(dir_.path() + "data/big", std::string(101, 'x'));
    std::filesystem::create_directories(dir_.path() + "data/dir");
    using Status = engine::FileUtils::ReadStatus;
    struct Case {
        const char* name;
        Status status;
        const char* content;
        const char* problem;
    };
    // Missing means there is nothing at that path. A folder, a file over the limit and a path that
    // runs through a regular file count as Failed, so a caller can tell "no save yet" from "a save
    // that cannot be read".
    const Case cases[] = {
        {"data/_0", Status::Ok, "the save", ""},
        {"data/none", Status::Missing, "", ""},
        {"_0", Status::Missing, "", ""},  // never found through the search paths
        {"data/dir", Status::Failed, "", "directory"},
        {"data/big", Status::Failed, "", "larger than 100 bytes"},
        {"data/_0/x", Status::Failed, "", ""},
    };
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    for (const Case& c : cases) {
        // Starts with old text to show that readFile empties it when it has nothing to deliver.
        std::string content = "stale", problem;
        Status status = files().readFile(c.name, content, &problem, 100);
        EXPECT_EQ(status, c.status) << c.name;
        EXPECT_EQ(content, c.content) << c.name;
        // An empty expected text is found in any string, so those rows leave the message
        // unchecked.
        EXPECT_NE(problem.find(c.problem), std::string::npos) << c.name << ": " << problem;
    }
    std::filesystem::current_path(before);
}

TEST_F(FileUtilsTest, StaleTemporariesOfTheFileAreRemovedAndNothingElse) {
    const std::string path = dir_.path() + "_0";
    // A temporary is a dot, the file's name, a dot and six more characters. Two of the seven names
    // fit; the others have too short an ending, another file's name, no leading dot or something
    // extra at the end.
    for (const char* name : {"_0", "._0.Ab12Cd", "._0.zzzzzz", "._0.short", "._1.Ab12Cd", "_0.bad", "._0.Ab12Cd.x"})
        writeFile(dir_.path() + name, "x");
    testing_support::LogCapture capture;
    EXPECT_EQ(files().removeStaleTemporaries(path), 2);
    EXPECT_TRUE(capture.contains("removed 2 temporary files"));
    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir_.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"_0", "._0.short", "._1.Ab12Cd", "_0.bad", "._0.Ab12Cd.x"}));
}

}  // namespace

namespace {

using testing_support::ScopedEnv;

// An XDG variable counts only when it is an absolute path; otherwise the home's folder is used,
// and without an absolute home there is no per-user directory at all.
TEST(FileUtilsUserDirectory, RelativeXdgValuesAreIgnored) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // The rows cover a closing slash, dots inside the path, relative and empty values, and unset
    // variables. "xdg/config" is relative, so the result comes from the home folder:
    // /home/ann/.config/.
    const Case cases[] = {
        {"/xdg/config", "/home/ann", "/xdg/config/"},
        {"/xdg/config/", "/home/ann", "/xdg/config/"},
        {"/xdg/./a/../config", "/home/ann", "/xdg/config/"},
        {"xdg/config", "/home/ann", "/home/ann/.config/"},
        {"./config", "/home/ann", "/home/ann/.config/"},
        {"", "/home/ann/", "/home/ann/.config/"},
        {nullptr, "/home/ann", "/home/ann/.config/"},
        {"relative", "relative-home", ""},
        {nullptr, nullptr, ""},
    };
    for (const Case& c : cases) {
        // Null stands for an unset variable and must be replaced before it reaches std::string,
        // which cannot be built from null.
        SCOPED_TRACE(std::string(c.xdg ? c.xdg : "(unset)") + " " + (c.home ? c.home : "(unset)"));
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg), home("HOME", c.home);
        EXPECT_EQ(engine::FileUtils::userBaseDirectory("XDG_CONFIG_HOME", ".config"), c.expected);
    }
    ScopedEnv data("XDG_DATA_HOME", "share"), home("HOME", "/home/ann");
    // "share" is relative and therefore ignored, so the path is the home folder, then
    // .local/share, then the given name.
    EXPECT_EQ(engine::FileUtils::defaultWritablePath("orbling"), "/home/ann/.local/share/orbling/");
}

}  // namespace
