/*
 * Sends short texts through the one shared SaveWriter, with background writing on and off, and
 * reads the files back from a temporary folder. The writer's mode and the worker-thread switch
 * outlive a test, so a test sets what it needs and TearDown puts both back. After a background
 * write the file may be read only once waitUntilWritten has returned or the background mode has
 * been left.
 */
#include "engine/platform/SaveWriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/base/WorkerThreads.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

namespace {

std::string readWhole(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class SaveWriterTest : public ::testing::Test {
protected:
    void TearDown() override {
        writer().setBackground(false);
        engine::WorkerThreads::setEnabled(true);
    }
    static engine::SaveWriter& writer() { return engine::SaveWriter::getInstance(); }
    testing_support::TempDir dir_;
};

// Many saves in a row, some to a second file: every file ends with its last save, whatever
// the writer thread was doing when the next one was asked for.
TEST_F(SaveWriterTest, BackgroundWritesLandInTheOrderAsked) {
    writer().setBackground(true);
    const std::string save = dir_.path() + "_0", other = dir_.path() + "other";
    for (int i = 0; i < 200; ++i) {
        // The text grows by 50 characters a round, up to 9958 in the last, so a stale or
        // half-replaced file could not pass for the final one.
        EXPECT_TRUE(
            writer().write(save, "save " + std::to_string(i) + std::string(static_cast<std::size_t>(i) * 50, 'x')));
        // The last multiple of 7 below 200 is 196, which is why the second file must end with
        // "other 196".
        if (i % 7 == 0) writer().write(other, "other " + std::to_string(i));
    }
    writer().waitUntilWritten();
    EXPECT_EQ(readWhole(save), "save 199" + std::string(199 * 50, 'x'));
    EXPECT_EQ(readWhole(other), "other 196");
}

TEST_F(SaveWriterTest, WithoutTheBackgroundOrWithoutThreadsTheWriteIsDoneOnReturn) {
    for (bool background : {false, true}) {
        SCOPED_TRACE(background ? "background, no worker threads" : "not in the background");
        writer().setBackground(background);
        // The second pass asks for background writing but takes the threads away, so write has to
        // do the work itself and can still return the real result.
        engine::WorkerThreads::setEnabled(!background);
        const std::string save = dir_.path() + "_0";
        EXPECT_TRUE(writer().write(save, background ? "b" : "a"));
        EXPECT_EQ(readWhole(save), background ? "b" : "a");
        testing_support::LogCapture log;
        EXPECT_FALSE(writer().write(dir_.path() + "missing/dir/_0", "lost")) << "the failure is reported";
        EXPECT_FALSE(log.lines().empty());
        engine::WorkerThreads::setEnabled(true);
    }
}

TEST_F(SaveWriterTest, LeavingTheBackgroundFinishesWhatIsQueued) {
    writer().setBackground(true);
    const std::string save = dir_.path() + "_0";
    for (int i = 0; i < 20; ++i) writer().write(save, "save " + std::to_string(i));
    // No waitUntilWritten here: the switch itself has to drain the queue.
    writer().setBackground(false);
    EXPECT_EQ(readWhole(save), "save 19");
    EXPECT_TRUE(writer().write(save, "at once"));
    EXPECT_EQ(readWhole(save), "at once");
}

}  // namespace
