// The real `orbling` program, started as a player starts it: in a window on the X server of
// xvfb-run, driven by an input script of timed clicks, keys and window events that also captures
// frames to PNG files; once headless with a final screenshot; and with the start-up mistakes a player can
// make. The guide's buttons are found in the baked scene files, so the clicks follow the content.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Image.h"
#include "engine/scene/Node.h"
#include "engine/scenefile/SceneLoader.h"
#include "game/ui/StudioUiExporter.h"
#include "game/user/DataEncode.h"
#include "tests/support/LogCapture.h"
#include "tests/support/TempDir.h"

using engine::Image;

namespace {

struct ProgramRun {
    int status = -1;
    std::string output;
};

// Runs the program with `args` (and `environment` assignments in front), collecting its output.
ProgramRun runOrbling(const std::string& args, const std::string& workDir, const std::string& environment = "") {
    const std::string outputFile = workDir + "output.txt";
    const std::string command =
        "cd " + workDir + " && env " + environment + " " + ORBLING_PROGRAM + " " + args + " > " + outputFile + " 2>&1";
    ProgramRun run;
    int raw = std::system(command.c_str());
    run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    std::ifstream in(outputFile);
    std::stringstream text;
    text << in.rdbuf();
    run.output = text.str();
    return run;
}

Image loadFrame(const std::string& path) {
    Image image;
    std::string error;
    EXPECT_TRUE(image.loadFromFile(path, &error)) << path << ": " << error;
    return image;
}

// A frame shows something when it has more than a handful of clearly different colours.
bool hasContent(const Image& image) {
    std::vector<bool> seen(4096, false);
    int colours = 0;
    for (int y = 0; y < image.getHeight(); y += 2)
        for (int x = 0; x < image.getWidth(); x += 2) {
            engine::Color4B c = image.getPixel(x, y);
            int key = (c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4);
            if (!seen[key]) seen[key] = true, ++colours;
        }
    return colours > 8;
}

// The share of pixels that differ clearly between two frames of one size.
double changed(const Image& a, const Image& b) {
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight()) return 1.0;
    long differing = 0;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x) {
            engine::Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 48) ++differing;
        }
    return static_cast<double>(differing) / (static_cast<double>(a.getWidth()) * a.getHeight());
}

double brightness(const Image& image) {
    double sum = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x) {
            engine::Color4B c = image.getPixel(x, y);
            sum += c.r + c.g + c.b;
        }
    return sum / (3.0 * image.getWidth() * image.getHeight());
}

// The design position of the button `name` in the baked scene file `file` (loaded without its
// pictures, whose absence is logged and of no interest here).
engine::Vec2 buttonIn(const std::string& file, const std::string& name) {
    testing_support::LogCapture quiet;
    engine::FileUtils::getInstance().setSearchPaths({ORBLING_ASSET_DIR});
    engine::RefPtr<engine::Node> root = engine::SceneLoader::createNode(file);
    engine::Vec2 position(-1, -1);
    if (root) {
        if (engine::Node* button = StudioUiExporter::GetNodeByName(root.get(), name))
            position = button->convertToWorldSpaceAR(engine::Vec2::ZERO);
    }
    root.reset();
    engine::AutoreleasePool::getInstance().clear();
    EXPECT_GE(position.x, 0) << name << " not found in " << file;
    return position;
}

std::string click(double at, const engine::Vec2& point) {
    return std::to_string(at) + " click " + std::to_string(point.x) + " " + std::to_string(point.y) + "\n";
}

// Seconds the window run gives the loading scene before the first guide step is on screen.
constexpr double kLoaded = 6.0;

TEST(OrblingProgram, NewPlayerClicksThroughTheGuideThenLeaves) {
    testing_support::TempDir dir;
    const std::string shots = dir.path();
    const std::vector<engine::Vec2> guide = {
        buttonIn("studio/NewHand1.csb", "NewhandEnergy"),
        buttonIn("studio/NewHand2.csb", "NewhandEnergyBar"),
        buttonIn("studio/NewHand3.csb", "NewhandSeed"),
        buttonIn("studio/NewHand4.csb", "CloseBtn_7_9_9"),
    };
    const std::vector<std::string> steps = {"guide1", "guide2", "guide3", "guide4", "field"};
    std::string script = "# a new player\n";
    double t = kLoaded;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        script += std::to_string(t) + " shot " + shots + steps[i] + ".png\n";
        if (i < guide.size()) script += click(t + 0.2, guide[i]);
        t += 1.5;
    }
    script += std::to_string(t) + " focus lost\n";
    script += std::to_string(t + 0.5) + " focus gained\n";
    t += 1.0;
    script += std::to_string(t) + " key back\n";
    script += std::to_string(t + 0.6) + " shot " + shots + "asking.png\n";
    script += std::to_string(t + 0.8) + " key back\n";  // No: the game goes on
    script += std::to_string(t + 1.4) + " shot " + shots + "stayed.png\n";
    script += std::to_string(t + 1.6) + " close\n";
    script += std::to_string(t + 2.2) + " shot " + shots + "closing.png\n";
    script += std::to_string(t + 2.4) + " key enter\n";
    std::ofstream(shots + "script.txt") << script;

    const int frameCap = static_cast<int>((t + 20) * 30);
    ProgramRun run = runOrbling("--verbose --lang 2 --size 360x640 --data-dir " + shots + "data --script " + shots +
                                    "script.txt --frames " + std::to_string(frameCap),
                                shots);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("orbling: the game has ended"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::exists(shots + "data/_0")) << "no save file after leaving";
    const std::size_t paused = run.output.find("OnAndroidPause"), resumed = run.output.find("OnAndroidResume");
    EXPECT_NE(paused, std::string::npos) << "losing the screen pauses the game";
    EXPECT_NE(resumed, std::string::npos) << "regaining it resumes the game";
    EXPECT_LT(paused, resumed);

    std::vector<Image> frames;
    for (const std::string& step : steps) {
        frames.push_back(loadFrame(shots + step + ".png"));
        EXPECT_EQ(frames.back().getWidth(), 360) << step;
        EXPECT_TRUE(hasContent(frames.back())) << step << " is blank";
        if (frames.size() > 1) {
            EXPECT_GT(changed(frames[frames.size() - 2], frames.back()), 0.002) << step;
        }
    }
    const Image asking = loadFrame(shots + "asking.png"), stayed = loadFrame(shots + "stayed.png"),
                closing = loadFrame(shots + "closing.png");
    EXPECT_LT(brightness(asking), brightness(frames.back()) * 0.8) << "the confirmation dims the game";
    EXPECT_LT(changed(asking, closing), 0.05) << "closing the window asks the same";
    EXPECT_GT(changed(asking, stayed), 0.2) << "No takes the confirmation away";
}

TEST(OrblingProgram, HeadlessRunWritesItsLastFrame) {
    testing_support::TempDir dir;
    ProgramRun run = runOrbling(
        "--headless --frames 120 --lang 1 --screenshot " + dir.path() + "last.png --data-dir " + dir.path() + "data",
        dir.path(), "-u SDL_VIDEODRIVER");
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_TRUE(hasContent(loadFrame(dir.path() + "last.png")));
    EXPECT_EQ(run.output.find("main: native library loaded"), std::string::npos)
        << "informational lines only with --verbose:\n"
        << run.output;
}

// The coins of the save file in `dir`, or -1 when there is none or it does not read.
int savedCoins(const std::string& dir) {
    std::ifstream in(dir + "_0", std::ios::binary);
    if (!in) return -1;
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string json = DataEncode::GetInstance()->GetDecodeData(text);
    rapidjson::Document document;
    document.Parse(json.c_str());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("Coin") || !document["Coin"].IsInt())
        return -1;
    return document["Coin"].GetInt();
}

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// A player plays the host dialogs in a window: signs in, opens the achievements list, buys a coin
// pack and redeems two gift codes, one by mouse and one by keyboard, then leaves. (The level-up
// tasks and the achievements earned are played through the host's dialogs in HostUiTest.)
TEST(OrblingProgram, HostDialogsAnswerTheGameInAWindow) {
    testing_support::TempDir dir;
    const std::string shots = dir.path();
    std::filesystem::create_directories(shots + "data");
    std::ofstream(shots + "data/_0", std::ios::binary) << DataEncode::GetInstance()->GetEncodeData(
        R"({"Coin":1000,"AlreadyNewPlayerTech":true,"AlreadyGetAlienTech":true})");

    // The host dialogs' buttons, as the host lays them out around the screen's centre.
    const engine::Vec2 signIn(500, 510), redeem(500, 510), buy(500, 550), ok(360, 520), next(560, 240),
        closeList(360, 240);
    const engine::Vec2 config = buttonIn("studio/Main.csb", "ConfigBtn"),
                       social = buttonIn("studio/Main.csb", "ConfigBtn_0"),
                       shop = buttonIn("studio/Main.csb", "ShopBtn"), logIn = buttonIn("studio/Config.csb", "LogInBtn"),
                       serial = buttonIn("studio/Config.csb", "SerialBtn"),
                       configClose = buttonIn("studio/Config.csb", "CloseBtn"),
                       achievements = buttonIn("studio/Social.csb", "AchievementBtn"),
                       socialClose = buttonIn("studio/Social.csb", "ColseBtn"),
                       crystals = buttonIn("studio/Shop.csb", "Crystal_Btn"),
                       pack = buttonIn("studio/Shop.csb", "Crystal1Btn"),
                       shopClose = buttonIn("studio/Shop.csb", "CloseBtn");
    std::string script;
    double t = kLoaded + 2;  // the first click waits a little longer than the guide's
    auto at = [&](double step) { return t += step; };
    auto tapAt = [&](double step, const engine::Vec2& point) { script += click(at(step), point); };
    auto line = [&](double step, const std::string& what) { script += std::to_string(at(step)) + " " + what + "\n"; };
    auto shot = [&](double step, const std::string& name) { line(step, "shot " + shots + name + ".png"); };
    tapAt(0.5, config);
    tapAt(1.0, logIn);
    shot(1.0, "signin");
    tapAt(0.2, signIn);
    tapAt(1.0, configClose);
    tapAt(1.0, social);
    tapAt(1.0, achievements);
    tapAt(1.0, next);
    tapAt(0.8, next);
    shot(0.8, "achievements");
    tapAt(0.2, closeList);
    tapAt(0.5, socialClose);
    tapAt(1.0, shop);
    tapAt(1.0, crystals);
    tapAt(1.0, pack);
    shot(1.0, "store");
    tapAt(0.2, buy);
    shot(0.8, "bought");
    tapAt(0.2, ok);
    tapAt(0.5, shopClose);
    tapAt(1.0, config);
    tapAt(1.0, serial);
    line(1.0, "type MF1001");
    shot(0.5, "giftcode");
    tapAt(0.2, redeem);
    shot(0.8, "giftbymouse");
    tapAt(0.2, ok);
    tapAt(0.8, serial);
    line(1.0, "type gc10");
    line(0.2, "type 08");
    line(0.5, "key enter");
    shot(0.8, "giftbykeys");
    line(0.2, "key enter");
    tapAt(0.8, configClose);
    line(1.0, "close");
    line(0.6, "key enter");
    std::ofstream(shots + "script.txt") << script;

    ProgramRun run = runOrbling("--verbose --lang 2 --size 360x640 --data-dir " + shots + "data --script " + shots +
                                    "script.txt --frames " + std::to_string(static_cast<int>((t + 15) * 30)),
                                shots);
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("orbling: the game has ended"), std::string::npos) << run.output;

    // 100 for the pack and 300 for each gift code.
    EXPECT_EQ(savedCoins(shots + "data/"), 1000 + 700) << run.output;
    const std::string ledger = readFile(shots + "data/purchases.json");
    EXPECT_NE(ledger.find("com.fennwick.orbling.gem1"), std::string::npos) << ledger;
    const std::string records = readFile(shots + "data/achievements.json");
    EXPECT_NE(records.find("\"signedIn\":true"), std::string::npos) << records;

    // Each step shows something new; the two gift answers are alike, so the keyboard's is
    // compared with the code typed.
    const std::vector<std::string> steps = {"signin", "achievements", "store", "bought", "giftcode", "giftbymouse"};
    std::vector<Image> frames;
    for (const std::string& step : steps) {
        frames.push_back(loadFrame(shots + step + ".png"));
        EXPECT_TRUE(hasContent(frames.back())) << step << " is blank";
        if (frames.size() > 1) {
            EXPECT_GT(changed(frames[frames.size() - 2], frames.back()), 0.01) << step;
        }
    }
    const Image byKeys = loadFrame(shots + "giftbykeys.png");
    EXPECT_LT(changed(frames.back(), byKeys), 0.01) << "the keyboard's code is accepted as the mouse's was";
    EXPECT_GT(changed(frames[frames.size() - 2], byKeys), 0.01);
}

TEST(OrblingProgram, TerminationAndHangUpLeaveTheGameSavedInAnAbsoluteOrRelativeDataDirectory) {
    struct Case {
        const char* signal;
        bool relative;
    };
    for (const Case& c : {Case{"TERM", false}, Case{"TERM", true}, Case{"HUP", true}}) {
        SCOPED_TRACE(std::string(c.signal) + (c.relative ? " relative" : " absolute"));
        testing_support::TempDir dir;
        // A player with 4321 coins: the run must find this save, not start over and replace it.
        std::filesystem::create_directories(dir.path() + "data");
        std::ofstream(dir.path() + "data/_0", std::ios::binary)
            << DataEncode::GetInstance()->GetEncodeData(R"({"Coin":4321,"AlreadyNewPlayerTech":true})");
        const std::string dataDir = c.relative ? "data" : dir.path() + "data";
        ProgramRun run = runOrbling("--verbose --size 360x640 --data-dir " + dataDir, dir.path(),
                                    std::string("timeout --preserve-status -k 20 -s ") + c.signal + " 5");
        EXPECT_EQ(run.status, 0) << run.output;
        EXPECT_NE(run.output.find("orbling: the game has ended"), std::string::npos) << run.output;
        EXPECT_EQ(savedCoins(dir.path() + "data/"), 4321) << run.output;
    }
    DataEncode::DestroyInstance();
}

TEST(OrblingProgram, ASaveThatCannotBeReadIsToldOfAndLeftAlone) {
    testing_support::TempDir dir;
    std::filesystem::create_directories(dir.path() + "data/_0");  // there, but no file to read
    ProgramRun run =
        runOrbling("--headless --frames 60 --data-dir " + dir.path() + "data", dir.path(), "-u SDL_VIDEODRIVER");
    EXPECT_EQ(run.status, 0) << run.output;
    EXPECT_NE(run.output.find("cannot be read; it is left as it is"), std::string::npos) << run.output;
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() + "data/_0"));
}

TEST(OrblingProgram, StartMistakesAreExplained) {
    struct Case {
        std::string args;
        int status;
        const char* says;
    };
    const Case cases[] = {
        {"--assets /nonexistent/orbling-assets --headless --frames 1", 1, "no baked game content"},
        {"--lang 9", 2, "--lang"},
        {"--script /nonexistent/script.txt --headless --frames 1", 2, "cannot read"},
        {"--script /dev/zero --headless --frames 1", 2, "not a regular file"},
        {"--script . --headless --frames 1", 2, "directory"},
        {"--headless --frames 1 --data-dir data/_0", 2, "cannot keep the save file"},
        {"--help", 0, "--data-dir"},
        {"--version", 0, "orbling " ORBLING_VERSION "\n"},
        {"--headless=1", 2, "--headless takes no value"},
    };
    for (const Case& c : cases) {
        testing_support::TempDir dir;
        std::filesystem::create_directories(dir.path() + "data");
        std::ofstream(dir.path() + "data/_0") << "a file where a directory is asked for";
        ProgramRun run = runOrbling("--data-dir " + dir.path() + "data " + c.args, dir.path(), "-u SDL_VIDEODRIVER");
        EXPECT_EQ(run.status, c.status) << c.args << "\n" << run.output;
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.args << "\n" << run.output;
    }
}

}  // namespace
