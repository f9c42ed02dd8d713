/*
 * Builds small directory trees under a temporary root and checks which content folder
 * ContentDir::find picks for a program in a tree's bin directory. Each table row gets its own
 * tree, named after the row, so folders made for one row cannot satisfy another. An empty program
 * directory must give an empty result.
 */
#include "desktop/ContentDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/TempDir.h"

namespace {

namespace fs = std::filesystem;

void makeContent(const fs::path& dir) {
    fs::create_directories(dir / "studio");
    std::ofstream(dir / "studio" / "Main.csb") << "{}";
}

// The installed layout wins over a build tree's; an empty folder is no content; nothing found is "".
TEST(ContentDir, FoundBesideTheProgramInstalledOrBuilt) {
    testing_support::TempDir temp;
    const fs::path root = temp.path();
    struct Case {
        const char* name;
        std::vector<const char*> contentIn;
        std::vector<const char*> emptyIn;
        const char* expected;
    };
    const Case cases[] = {
        {"installed", {"share/orbling"}, {}, "share/orbling"},
        {"build tree", {"assets"}, {}, "assets"},
        {"both", {"share/orbling", "assets"}, {}, "share/orbling"},
        {"empty installed folder", {"assets"}, {"share/orbling"}, "assets"},
        {"nothing", {}, {"assets"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path tree = root / c.name;
        fs::create_directories(tree / "bin");
        for (const char* dir : c.contentIn) makeContent(tree / dir);
        for (const char* dir : c.emptyIn) fs::create_directories(tree / dir);
        // The directory is passed with a trailing slash, and the result is compared as text with a
        // normalised path, so one still holding "bin/.." would fail.
        const std::string found = ContentDir::find((tree / "bin").string() + "/");
        EXPECT_EQ(found, c.expected ? (tree / c.expected).lexically_normal().string() : "");
    }
    EXPECT_EQ(ContentDir::find(""), "");
}

}  // namespace
