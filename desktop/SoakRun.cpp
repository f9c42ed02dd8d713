/*
 * Plays the game with weighted random input on a fake clock and books each frame's change of coins
 * against sales, purchases and rewards. run waits for the game scene, takes a first snapshot and
 * then calls frame until the hours are played or the game ends. Each frame acts if an action is
 * due, advances the game and the host, and compares a new Watch with the last one. Broken rules go
 * to violation, whose count decides the result of run. prepareSave has to come before the game
 * launches, since it only writes the file that the game will load.
 */
#include "desktop/SoakRun.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <thread>

#include "desktop/DesktopHost.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventTouch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/SaveWriter.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Widget.h"
#include "game/app/PlayAudit.h"
#include "game/data/DataDefine.h"
#include "game/field/AlienMgr.h"
#include "game/scene/GameLayer.h"
#include "game/scene/GameScene.h"
#include "game/user/DataEncode.h"
#include "game/user/UserDataMgr.h"

namespace {

// The step passed to the game and the frame count per second must agree: the fake clock moves by
// one second per kFramesPerSecond frames.
constexpr float kFrame = 1.0f / 30.0f;
constexpr int kFramesPerSecond = 30;
// Points an alien's centre may be beyond a wall while a contact is being resolved.
constexpr float kFieldSlack = 24.0f;
// Limits the stored and printed messages only; the count of violations goes on past it.
constexpr std::size_t kViolationsKept = 50;
// How long the game may take to load before the soak gives up on it.
constexpr std::chrono::seconds kLoadingTime{120};

// Null while another scene runs, such as the loading scene, so callers must test the result.
GameScene* runningGame() { return dynamic_cast<GameScene*>(engine::Director::getInstance()->getRunningScene()); }

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Every visible, enabled widget that takes touches, in the running scene.
void collectWidgets(engine::Node* node, std::vector<engine::ui::Widget*>& out) {
    // A hidden node hides its whole subtree, so the children are skipped too, even those marked
    // visible themselves.
    if (!node->isVisible()) return;
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node);
        widget && widget->isTouchEnabled() && widget->isEnabled())
        out.push_back(widget);
    for (engine::Node* child : node->getChildren()) collectWidgets(child, out);
}

// The owned entries of `now` that `before` lacks.
template <typename T>
std::vector<T> added(const std::vector<T>& before, const std::vector<T>& now) {
    // Compares by value and ignores how often an entry occurs: from {1, 2} to {1, 2, 3} gives {3},
    // but a second 2 would give nothing.
    std::vector<T> result;
    for (const T& item : now)
        if (std::find(before.begin(), before.end(), item) == before.end()) result.push_back(item);
    return result;
}

}  // namespace

SoakRun::SoakRun(std::uint64_t seed, double hours, DesktopHost& host) : random_(seed), hours_(hours), host_(host) {
    // Seeds the C library's generator, which the game draws from, beside random_, which makes the
    // soak's own choices; a run can repeat only if both start from the seed.
    srand48(static_cast<long>(seed));
}

void SoakRun::prepareSave() {
    const std::string path = UserDataMgr::GetSaveFilePath();
    std::string content;
    // Only a missing file is replaced. One that exists but cannot be read is left alone.
    if (engine::FileUtils::getInstance().readFile(path, content) != engine::FileUtils::ReadStatus::Missing) return;
    const std::string start = R"({"Coin":200000,"AlreadyNewPlayerTech":true})";
    engine::FileUtils::getInstance().writeFileAtomically(path, DataEncode::GetInstance()->GetEncodeData(start));
}

double SoakRun::uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }

// Copies everything by value, so a snapshot stays valid after the layer or the UserDataMgr it came
// from is destroyed. Without a layer, sold stays at the total of earlier layers and pending is 0.
SoakRun::Watch SoakRun::observe(GameScene* scene) {
    UserDataMgr* user = UserDataMgr::GetInstance();
    Watch watch;
    watch.coins = user->getCoin();
    GameLayer* layer = scene ? scene->getgameLayer() : nullptr;
    watch.sold = soldBefore_ + (layer ? layer->getSelling().getSoldCoins() : 0);
    watch.pending = layer ? layer->getSelling().getPendingSaleCoins() : 0;
    watch.energyStart = user->getEnergyStartTime();
    watch.energyLength = user->getEnergyLengthOfTime();
    watch.planets = user->GetPlanetData();
    watch.buildings = user->GetBuildingData();
    watch.food = user->GetFoodDataMap();
    watch.level = user->getPlayerLv();
    return watch;
}

bool SoakRun::run() {
    engine::Director* director = engine::Director::getInstance();
    // Real time is read once here; from now on only frame and awayAndBack move the clock.
    now_ = static_cast<long long>(std::time(nullptr));
    engine::Clock::setFake(static_cast<std::time_t>(now_));
    // The loading scene hands over to the game scene once its sounds, loaded on a worker thread,
    // are in. A release build runs loading frames far faster than the worker loads, so the wait
    // is counted in real time, not in frames.
    const auto loadingEnds = std::chrono::steady_clock::now() + kLoadingTime;
    while (runningGame() == nullptr && !director->isEnded() && std::chrono::steady_clock::now() < loadingEnds) {
        director->mainLoop(kFrame);
        host_.update(kFrame);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (runningGame() == nullptr) {
        violation("the game scene never started");
        return false;
    }
    // The baseline has to be taken before the first frame, or checkCoins would see the player's
    // starting coins as an unexplained gain.
    lastLayer_ = runningGame()->getgameLayer();
    last_ = observe(runningGame());
    // One hour is 3600 * 30 = 108000 frames.
    const long frames = static_cast<long>(hours_ * 3600.0 * kFramesPerSecond);
    while (figures_.frames < frames && !director->isEnded()) frame();
    // Running out of frames is the only proper end, so a game that ends itself counts as a
    // failure.
    if (director->isEnded()) violation("the game ended during the soak");
    return figures_.violationCount == 0;
}

void SoakRun::frame() {
    engine::Director* director = engine::Director::getInstance();
    elapsed_ += kFrame;
    // nextAction_ starts at 0, so the very first frame acts.
    if (elapsed_ >= nextAction_) {
        act();
        nextAction_ = elapsed_ + uniform(0.1, 1.5);
    }
    // The player turns down whatever the host opens (leaving the game, the store, sign-in): the
    // soak's coins come from play only.
    if (host_.isModal()) host_.requestKey(DesktopHost::Key::Cancel);
    director->mainLoop(kFrame);
    host_.update(kFrame);
    ++figures_.frames;
    // Comes after the action, the game's frame and the host's update, so coins moved by any of
    // them fall into this frame's comparison.
    checkCoins();
    // The clock moves before the checks, so they see the new second.
    if (figures_.frames % kFramesPerSecond == 0) {
        engine::Clock::setFake(static_cast<std::time_t>(++now_));
        checkEverySecond();
    }
}

void SoakRun::act() {
    struct Choice {
        const char* name;
        int weight;
        void (SoakRun::*action)();
    };
    static const Choice choices[] = {
        {"tap", 30, &SoakRun::tapAnywhere}, {"button", 40, &SoakRun::tapButton},
        {"drag", 8, &SoakRun::drag},        {"tilt", 10, &SoakRun::tilt},
        {"away", 3, &SoakRun::awayAndBack}, {"save and reload", 5, &SoakRun::saveAndReload},
    };
    int total = 0;
    for (const Choice& choice : choices) total += choice.weight;
    // The weights add up to 96, so pick runs from 0 to 95. The loop below takes off each weight it
    // passes: 75 becomes 45 after "tap" and 5 after "button", which is below 8, so "drag" runs.
    int pick = std::uniform_int_distribution<int>(0, total - 1)(random_);
    for (const Choice& choice : choices) {
        if (pick < choice.weight) {
            ++figures_.actions[choice.name];
            (this->*choice.action)();
            return;
        }
        pick -= choice.weight;
    }
}

void SoakRun::tapAnywhere() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 at(static_cast<float>(uniform(0, size.width)), static_cast<float>(uniform(0, size.height)));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Press and release both arrive before the next mainLoop, so the game sees the tap within one
    // frame.
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 1, at);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 1, at);
}

void SoakRun::tapButton() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) return;
    std::vector<engine::ui::Widget*> widgets;
    collectWidgets(scene, widgets);
    // With nothing to press the action still does something, though act has already counted it as
    // "button".
    if (widgets.empty()) return tapAnywhere();
    engine::ui::Widget* widget = widgets[std::uniform_int_distribution<std::size_t>(0, widgets.size() - 1)(random_)];
    const engine::Size size = widget->getContentSize();
    // The centre in world coordinates is worked out before the press, because the press may make
    // the game remove the widget; the pointer is not used after that.
    const engine::Vec2 at = widget->convertToWorldSpace(engine::Vec2(size.width / 2.0f, size.height / 2.0f));
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 1, at);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 1, at);
}

void SoakRun::drag() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // Keeps both ends 250 points away from the top and bottom edges: a visible height of 1280
    // gives 250 to 1030. The height must be at least 500 for the range to be valid.
    auto point = [&] {
        return engine::Vec2(static_cast<float>(uniform(0, size.width)),
                            static_cast<float>(uniform(250, size.height - 250)));
    };
    const engine::Vec2 from = point(), to = point();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 2, from);
    constexpr int kSteps = 12;
    // Twelve equal moves, so step 3 is a quarter of the way and the last lands exactly on the end
    // point.
    for (int i = 1; i <= kSteps; ++i)
        dispatcher->dispatchTouch(engine::EventTouch::EventCode::MOVED, 2,
                                  from + (to - from) * (static_cast<float>(i) / kSteps));
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 2, to);
}

void SoakRun::tilt() {
    engine::Director::getInstance()->getEventDispatcher()->dispatchAcceleration(uniform(-1, 1), uniform(-1, 1), 0.0,
                                                                                0.0);
}

// The clock jumps by 0 to 7199 whole seconds between pause and resume, so the game finds the time
// gone when it returns. No frames are counted, so time away does not use up the hours to play.
void SoakRun::awayAndBack() {
    host_.onWindowPaused();
    host_.update(0.0f);
    now_ += static_cast<long long>(uniform(0, 7200));
    engine::Clock::setFake(static_cast<std::time_t>(now_));
    host_.onWindowResumed();
    host_.update(0.0f);
}

void SoakRun::saveAndReload() {
    GameScene* scene = runningGame();
    if (!scene) return;
    ++figures_.saves;
    scene->Save();
    // Saves may be written on another thread, so the file is complete only after this wait;
    // reading sooner could give the previous save.
    engine::SaveWriter::getInstance().waitUntilWritten();
    const std::string first = readFile(UserDataMgr::GetSaveFilePath());
    // Dropping the instance makes the next GetInstance build a new one, and saving that shows what
    // survived the reload. Pointers to the old instance are invalid from here on. last_ keeps its
    // values, so coins lost in the reload also show up in this frame's checkCoins.
    UserDataMgr::DestroyInstance();
    UserDataMgr::GetInstance()->save();
    engine::SaveWriter::getInstance().waitUntilWritten();
    const std::string second = readFile(UserDataMgr::GetSaveFilePath());
    // The encoded files are compared as they are; decoding serves only to make the message
    // readable.
    if (first != second) {
        DataEncode* encode = DataEncode::GetInstance();
        violation("the save does not reload to the same state:\n  " + encode->GetDecodeData(first) + "\n  " +
                  encode->GetDecodeData(second));
    }
}

// Splits the change of coins into the part that sales explain and a rest, which must match a
// purchase or a reward.
void SoakRun::checkCoins() {
    GameScene* scene = runningGame();
    GameLayer* layer = scene ? scene->getgameLayer() : nullptr;
    if (layer != lastLayer_) {
        // The sales of a layer that is gone stay counted; what it still had pending must have
        // been credited, or the coins below come out short.
        soldBefore_ = last_.sold;
        lastLayer_ = layer;
    }
    const Watch now = observe(scene);
    const long long change = now.coins - last_.coins;
    // A sale raises sold at once, but its coins stay in pending until they are paid out. Selling
    // for 50 moves both by 50 and credits 0; when pending later falls by 50, the credit is 50. If
    // a layer goes with 40 pending, sold stays level, pending drops to 0 and 40 are expected.
    const long long credited = (now.sold - last_.sold) - (now.pending - last_.pending);
    figures_.salesCoins += static_cast<long>(credited);
    // Negative when coins were spent, positive when they were gained beyond the sales.
    const long long rest = change - credited;
    if (rest != 0) {
        DataDefine* data = DataDefine::GetInstance();
        long long prices = 0;
        // A new energy period shows as a changed start or length. It counts only if a row has both
        // its length in seconds and the exact price: 5 minutes 30 seconds must match a length of
        // 330.
        if (now.energyLength != 0 && (now.energyStart != last_.energyStart || now.energyLength != last_.energyLength)) {
            for (int key = 1; key <= 5; ++key) {
                const EnergyData* row = data->GetEnergyData(key);
                if (row && static_cast<std::uint32_t>(row->Minute * 60 + row->Second) == now.energyLength &&
                    -rest == row->Coin)
                    prices = row->Coin;
            }
        }
        // Planets and buildings are recognised by ownership alone, and their prices add up, so
        // several bought in one frame are still explained.
        for (ePlanetType planet : added(last_.planets, now.planets))
            if (const ShopData_Planet* row = data->GetShopData_Planet(planet)) prices += row->Price;
        for (eBuildingType building : added(last_.buildings, now.buildings))
            if (const ShopData_Build* row = data->GetShopData_Build(building)) prices += row->Price;
        for (const auto& [food, count] : now.food) {
            auto before = last_.food.find(food);
            // A food that was absent before counts from 0. The gain must be the amount the shop
            // sells at once and the price must be the whole rest, so food gained in another way is
            // not taken for a purchase.
            const int gained = count - (before == last_.food.end() ? 0 : before->second);
            const ShopData_Food* row = data->GetShopData_Food(food);
            if (row && gained == row->Num && -rest == row->Price) prices += row->Price;
        }
        bool reward = false;
        // Looks through all levels up to the current one, not just the one reached now, for a
        // reward of exactly this many coins. A rest that is not positive skips the search.
        for (int level = 1; level <= now.level && rest > 0 && !reward; ++level) {
            const LevelUpReward* row = data->GetLevelUpReward(level);
            reward = row && row->ItemType == 0 && row->Num == rest;
        }
        if (reward) {
            ++figures_.rewards;
        } else if (prices != 0 && -rest == prices) {
            ++figures_.purchases;
        } else {
            violation("coins went from " + std::to_string(last_.coins) + " to " + std::to_string(now.coins) +
                      ", of which sales account for " + std::to_string(credited) + " and nothing bought for the rest");
        }
    }
    // Moves on even after a violation, so one wrong amount is reported once and not again in each
    // later frame.
    last_ = now;
}

void SoakRun::checkEverySecond() {
    // Counts seconds of play, including those in which no game scene is running and nothing can be
    // examined.
    ++figures_.checks;
    GameScene* scene = runningGame();
    if (!scene) return;
    figures_.mostAliens = std::max(figures_.mostAliens, scene->getgameLayer()->getalienMgr()->getAlienVec().size());
    for (const std::string& problem : PlayAudit::checkNumbers(scene)) violation(problem);
    for (const std::string& problem : PlayAudit::checkField(scene, kFieldSlack)) violation(problem);
}

void SoakRun::violation(const std::string& what) {
    // Whole seconds of play, rounded down: frame 95 gives 3 s.
    const std::string line =
        "soak: after " + std::to_string(figures_.frames / kFramesPerSecond) + " s of play: " + what;
    ++figures_.violationCount;
    if (figures_.violations.size() < kViolationsKept) {
        std::fprintf(stderr, "%s\n", line.c_str());
        figures_.violations.push_back(line);
    }
}

// Reads the level and coins from the player state at the time of the call, so what happens after
// run, such as leaving the game, is included.
std::string SoakRun::report() const {
    char text[256];
    std::snprintf(text, sizeof text,
                  "soak: %.2f h of play in %ld frames, %ld checks, %ld coins from sales, %ld purchases, %ld level-up "
                  "rewards, %ld saves reloaded, %ld violations\n",
                  static_cast<double>(figures_.frames) / kFramesPerSecond / 3600.0, figures_.frames, figures_.checks,
                  figures_.salesCoins, figures_.purchases, figures_.rewards, figures_.saves, figures_.violationCount);
    std::string out = text;
    UserDataMgr* user = UserDataMgr::GetInstance();
    std::snprintf(text, sizeof text,
                  "soak: at the end level %d, %d coins, %zu types collected; at most %zu aliens on the field\n",
                  user->getPlayerLv(), user->getCoin(), user->GetAlienAtlasData().size(), figures_.mostAliens);
    out += text;
    out += "soak: actions:";
    // The map sorts the actions by name, and one that was never picked is absent rather than shown
    // as 0.
    for (const auto& [name, count] : figures_.actions) out += " " + name + " " + std::to_string(count);
    return out + "\n";
}
