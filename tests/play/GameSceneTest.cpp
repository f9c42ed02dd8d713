// The game scene: the pause counter, host pause/resume/exit, saving, the back key, purchases,
// gift codes, gravity from the accelerometer and the planet.
#include <chrono>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <cmath>

#include "engine/events/EventDispatcher.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Sprite.h"
#include "game/app/CustomEvents.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

// Plays a launched game through host messages, dispatcher events and direct calls, then checks the
// live scene, the log, the messages sent to the host and the player state. SetUp launches before
// the test body, so scene(), layer(), field() and user() can be used from its first line.
// Persistence is checked by dropping the player manager and letting it be built again, so the
// compared values come from the save file and not from memory. Values needed for such a comparison
// are copied into locals first, because the old manager is gone afterwards.
class GameSceneTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        Launch();
    }
    // Reads the physics world's vector, which shows axis and sign, whereas the scene's
    // getgravity() gives only the strength.
    engine::Vec2 Gravity() const { return scene()->getPhysicsWorld()->getGravity(); }
    void Accelerate(double x, double y) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchAcceleration(x, y, 0.0, 0.0);
    }
    // Leaves the game as the host's exit message does, then reads the save file back with fresh
    // managers.
    void ExitAndReadTheSave() {
        // The exit gets one frame to take effect before the director is asked whether it has
        // ended.
        HostMessage(FromAndroidEvent_ExitGame);
        Frames(1);
        // A gtest ASSERT returns from the enclosing function, which is why this helper returns
        // void.
        ASSERT_TRUE(engine::Director::getInstance()->isEnded());
        finished_ = false;
        DataDefine::GetInstance();
        DataEncode::GetInstance();
    }
    // Reads the save file into a fresh player state.
    static void ReloadSave() {
        // Anything obtained from the earlier user() must not be used after this; call user()
        // again.
        UserDataMgr::DestroyInstance();
        UserDataMgr::GetInstance();
    }
};

TEST_F(GameSceneTest, PauseCounterHoldsTheEngineUntilEveryPauseIsResumed) {
    struct Step {
        bool pause;
        int count;
        bool paused;
    };
    // The fifth step resumes with the counter already at 0 and must leave it there. If it fell to
    // -1, the final pause would only bring it back to 0 and the engine would keep running, so that
    // last step expects 1 and paused.
    const Step steps[] = {
        {true, 1, true}, {true, 2, true}, {false, 1, true}, {false, 0, false}, {false, 0, false}, {true, 1, true},
    };
    for (const Step& step : steps) {
        if (step.pause) scene()->PauseGame();
        else scene()->ResumeGame();
        EXPECT_EQ(scene()->getPauseCount(), step.count);
        EXPECT_EQ(scene()->getPause(), step.paused);
        EXPECT_EQ(engine::Director::getInstance()->isPaused(), step.paused);
    }
    EXPECT_TRUE(log_.contains("PauseGame m_PauseCount= 1"));
    EXPECT_TRUE(log_.contains("ResumeGame m_PauseCount= 0"));
}

TEST_F(GameSceneTest, HostPauseAndResumeDriveTheCounterAndPauseSavesTheField) {
    // Puts one alien on the field, so the pause has a record to save and at(0) below has an
    // element.
    layer()->OnSeedBtnClick(nullptr);
    Seconds(2);
    // Two pauses and one resume leave the counter at 1. The engine therefore stays paused, and the
    // live alien still stands where it was saved when the two are compared.
    HostMessage(FromAndroidEvent_Pause);
    HostMessage(FromAndroidEvent_Pause);
    HostMessage(FromAndroidEvent_Resume);
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    EXPECT_EQ(scene()->getPauseCount(), 1);

    Alien* alien = field()->getAlienVec().at(0);
    const engine::Vec2 where = alien->getsprite()->getPosition();
    // A copy of the live record, taken before the player state is rebuilt from the file.
    const TheFieldAlienData state = alien->gettheFieldAlienData();
    ReloadSave();
    const auto& saved = user()->GetTheFieldAlienData();
    // The saved aliens are grouped by type. Both sizes are asserted before at() and [0] rely on
    // them.
    ASSERT_EQ(saved.count(eAlienType_0), 1u);
    ASSERT_EQ(saved.at(eAlienType_0).size(), 1u);
    const TheFieldAlienData& record = saved.at(eAlienType_0)[0];
    EXPECT_EQ(record.AlienLv, state.AlienLv);
    EXPECT_EQ(record.HaveNutrientTime, state.HaveNutrientTime);
    EXPECT_EQ(record.NotHaveNutrientTime, state.NotHaveNutrientTime);
    EXPECT_NEAR(record.AlienPos.x, where.x, 0.01f);
    EXPECT_NEAR(record.AlienPos.y, where.y, 0.01f);

    // The second resume takes the counter from 1 to 0, and only then does the engine run again.
    HostMessage(FromAndroidEvent_Resume);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(log_.contains("OnAndroidPause"));
    EXPECT_TRUE(log_.contains("OnAndroidResume"));
}

TEST_F(GameSceneTest, OnlyTheReleasedBackKeyAsksTheHost) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // A press of the back key and a release of another key each meet just one of the two
    // conditions, so neither may send a message.
    dispatcher->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, true);
    dispatcher->dispatchKeyEvent(static_cast<engine::EventKeyboard::KeyCode>(7), false);
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_BackKey), 0);
    dispatcher->dispatchKeyEvent(engine::EventKeyboard::KeyCode::KEY_BACK, false);
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_BackKey), 1);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(GameSceneTest, PurchaseResultsCreditThePacksCoins) {
    struct Case {
        std::string text;
        int coins;     // added
        int payTimes;  // added
    };
    // IDs 0 to 5 credit a pack. A numeric ID outside that range, such as 6 or -1, still counts as
    // a payment but adds no coins. A missing ID, an ID given as a string or text that is not JSON
    // changes neither value.
    const Case cases[] = {
        {R"({"ItemID":0,"Price":"0.99"})", 100, 1},
        {R"({"ItemID":1})", 210, 1},
        {R"({"ItemID":2})", 550, 1},
        {R"({"ItemID":3})", 1200, 1},
        {R"({"ItemID":4})", 3000, 1},
        {R"({"ItemID":5})", 10000, 1},
        {R"({"ItemID":6})", 0, 1},
        {R"({"ItemID":-1})", 0, 1},
        {R"({"Price":"1"})", 0, 0},
        {"not json", 0, 0},
        {R"({"ItemID":"2"})", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Read afresh for each case because credits pile up: after the first two rows the player
        // already has 310 coins more than at the start.
        const int coins = user()->getCoin();
        const int payTimes = user()->getPayTimes();
        HostMessage(FromAndroidEvent_PaySuccess, c.text);
        EXPECT_EQ(user()->getCoin(), coins + c.coins);
        EXPECT_EQ(user()->getPayTimes(), payTimes + c.payTimes);
    }
    const int coins = user()->getCoin();
    // No save is requested here, so the total can only survive the reload if handling the
    // purchases wrote it.
    ReloadSave();
    EXPECT_EQ(user()->getCoin(), coins);

    // Empty and cut-off texts must be tolerated as well. The cancel message names the 10000 coin
    // pack, so a mistaken credit would show in the total.
    for (const char* text : {"", R"({"PayFaildEventID":"E7"})", "{"}) HostMessage(FromAndroidEvent_PayFailed, text);
    HostMessage(FromAndroidEvent_PayCancel, R"({"ItemID":5})");
    EXPECT_EQ(user()->getCoin(), coins);
}

TEST_F(GameSceneTest, PurchaseCreditStopsAtTheTop) {
    // Only 50 coins fit below the limit while the pack brings 10000, so a plain addition would
    // overflow int. The payment count starts at its limit, where even adding one would overflow.
    user()->setCoin(INT_MAX - 50);
    user()->setPayTimes(INT_MAX);
    HostMessage(FromAndroidEvent_PaySuccess, R"({"ItemID":5})");
    EXPECT_EQ(user()->getCoin(), INT_MAX);
    EXPECT_EQ(user()->getPayTimes(), INT_MAX);
}

TEST_F(GameSceneTest, EachGiftCodeIssuerPaysOnce) {
    struct Case {
        int firm;
        int coins;
        int answer;
    };
    // The rows depend on their order: the second repeats the first issuer and is refused, and the
    // third shows that this refusal does not carry over to another issuer.
    const Case cases[] = {
        {eGiftCodeFirm_MF, 300, ToAndroidEvent_GiftCodeAccepted},
        {eGiftCodeFirm_MF, 0, ToAndroidEvent_GiftCodeRefused},
        {eGiftCodeFirm_TW, 300, ToAndroidEvent_GiftCodeAccepted},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.firm);
        // Emptied for each case, so that a size of 1 below means the answer was the only message
        // sent.
        host_.clear();
        const int coins = user()->getCoin();
        // The event carries a pointer to the issuer, so a non-const local supplies the address. No
        // frame runs before the checks, so the reward, the answer and the label must all be done
        // when the dispatch returns.
        int firm = c.firm;
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::GetGiftCodeReward,
                                                                                   &firm);
        EXPECT_EQ(user()->getCoin(), coins + c.coins);
        ASSERT_EQ(host_.messages().size(), 1u);
        EXPECT_EQ(host_.messages()[0].id, c.answer);
        EXPECT_EQ(layer()->getCoinLable()->getString(), std::to_string(user()->getCoin()));
    }
    ReloadSave();
    EXPECT_TRUE(user()->CheckGiftCodeAlreadyGet(eGiftCodeFirm_MF));
    EXPECT_TRUE(user()->CheckGiftCodeAlreadyGet(eGiftCodeFirm_TW));
    // An issuer whose code was never redeemed stays open after the reload.
    EXPECT_FALSE(user()->CheckGiftCodeAlreadyGet(eGiftCodeFirm_GC));
}

TEST_F(GameSceneTest, TiltPicksTheGravityDirection) {
    // The loop reads the rotation of the first alien, so one must be on the field.
    layer()->OnSeedBtnClick(nullptr);
    const float g = scene()->getgravity();
    struct Case {
        double x, y;
        int direction;
        engine::Vec2 gravity;
        float alienRotation;
    };
    // Each row starts from the direction the previous one left. A reading of -0.9 already
    // switches, while 0.89 and -0.89 do not, so the last row keeps Down from the row before it.
    const Case cases[] = {
        {0.95, -1.0, eScreenDirection_Right, {g, 0.0f}, -90.0f},  // x wins over y
        {0.5, 0.5, eScreenDirection_Right, {g, 0.0f}, -90.0f},    // between the thresholds: no change
        {-0.9, 0.0, eScreenDirection_Left, {-g, 0.0f}, 90.0f},   {0.0, 1.0, eScreenDirection_Up, {0.0f, g}, 180.0f},
        {0.0, -0.95, eScreenDirection_Down, {0.0f, -g}, 0.0f},   {0.89, -0.89, eScreenDirection_Down, {0.0f, -g}, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "reading (" << c.x << ", " << c.y << ")");
        Accelerate(c.x, c.y);
        // Gives the alien time to finish turning before its rotation is compared.
        Frames(20);
        EXPECT_EQ(scene()->getScreenDirection(), c.direction);
        EXPECT_FLOAT_EQ(Gravity().x, c.gravity.x);
        EXPECT_FLOAT_EQ(Gravity().y, c.gravity.y);
        EXPECT_NEAR(field()->getAlienVec().at(0)->getsprite()->getRotation(), c.alienRotation, 0.01f);
    }
}

TEST_F(GameSceneTest, ChangingThePlanetChangesTheStrengthAtOnce) {
    const ePlanetType planet = ePlanetType_3;
    const float g = DataDefine::GetInstance()->GetPlanetData(planet)->Gravity;
    scene()->ChgPlanet(planet);
    EXPECT_FLOAT_EQ(scene()->getgravity(), g);
    // No frame has run since the change, so the world's vector must already hold the new strength,
    // still pointing down.
    EXPECT_FLOAT_EQ(Gravity().x, 0.0f);
    EXPECT_FLOAT_EQ(Gravity().y, -g);
    EXPECT_EQ(user()->getUsingPlanet(), planet);
    // Changing the building second also shows that it leaves the new planet in place.
    scene()->ChgBuliding(eBuildingType_2);
    EXPECT_EQ(user()->getUsingBuilding(), eBuildingType_2);
    EXPECT_EQ(field()->getPlanetType(), planet);
    EXPECT_EQ(field()->getBulidingType(), eBuildingType_2);
}

TEST_F(GameSceneTest, SalesStillFlyingAreCreditedBeforeThePauseSave) {
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_5);
    // One sale brings this amount both as coins and as experience.
    const int reward = data->SellValue * DataDefine::GetInstance()->GetExpRate(3);
    user()->setPlayerLv(10);  // no level-up in between
    const int coins = user()->getCoin();
    // At the pause the first sale is 40 frames old and the second 10, so two labels at different
    // stages have to be settled together.
    layer()->SellAlien(data, 3, engine::Vec2(300.0f, 500.0f));
    Frames(30);
    layer()->SellAlien(data, 3, engine::Vec2(200.0f, 500.0f));
    Frames(10);
    HostMessage(FromAndroidEvent_Pause);
    EXPECT_EQ(user()->getCoin(), coins + 2 * reward);
    ReloadSave();
    EXPECT_EQ(user()->getCoin(), coins + 2 * reward);
    EXPECT_EQ(user()->getPlayerExp(), 2 * reward);
    // The labels finish after the resume and credit nothing more.
    HostMessage(FromAndroidEvent_Resume);
    // Long enough for both labels to end; a label that still paid would push the total above two
    // rewards.
    Seconds(4);
    EXPECT_EQ(user()->getCoin(), coins + 2 * reward);
    EXPECT_EQ(layer()->getCoinLable()->getString(), std::to_string(coins + 2 * reward));
}

TEST_F(GameSceneTest, ASaleStillFlyingIsCreditedBeforeTheExitSave) {
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_5);
    const int reward = data->SellValue * DataDefine::GetInstance()->GetExpRate(2);
    const int coins = user()->getCoin();
    layer()->SellAlien(data, 2, engine::Vec2(300.0f, 500.0f));
    Frames(5);
    ExitAndReadTheSave();
    EXPECT_EQ(user()->getCoin(), coins + reward);
    // The 2 passed to the sale selects the rate, yet the type's count rises by one.
    EXPECT_EQ(user()->GetAlienGetNum(eAlienType_5), 1);
}

TEST_F(GameSceneTest, ExitSavesFinishesAndEndsTheEngine) {
    layer()->OnSeedBtnClick(nullptr);
    // Nothing saves explicitly after this, so the exit itself has to write the added coins.
    user()->AddCoin(77);
    const int coins = user()->getCoin();
    Seconds(1);
    ExitAndReadTheSave();
    EXPECT_EQ(user()->getCoin(), coins);
    EXPECT_EQ(user()->GetTheFieldAlienData().count(eAlienType_0), 1u);
}

// Host calls that still arrive once the game has finished build no managers again, and a second
// exit does not write the save over.
TEST_F(GameSceneTest, HostCallsAfterTheExitAreIgnored) {
    user()->AddCoin(77);
    HostMessage(FromAndroidEvent_ExitGame);
    Frames(1);
    ASSERT_TRUE(engine::Director::getInstance()->isEnded());
    const std::string path = UserDataMgr::GetSaveFilePath();
    std::ifstream saved(path, std::ios::binary);
    const std::string before((std::istreambuf_iterator<char>(saved)), std::istreambuf_iterator<char>());
    // Proves that the first exit wrote a save, without which the time comparison below would mean
    // nothing.
    ASSERT_FALSE(before.empty());
    // Moves the file an hour into the past, so that a rewrite shows even where file times are
    // coarse. The stamp is read back because the file system may round the time it was given.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    const auto stamp = std::filesystem::last_write_time(path);

    for (int type : {FromAndroidEvent_AddCoin, FromAndroidEvent_Pause, FromAndroidEvent_ExitGame}) {
        HostMessage(type, "50");
        EXPECT_TRUE(log_.contains("host message " + std::to_string(type) + " is ignored")) << type;
    }
    EXPECT_EQ(AndroidEventMgr::GetNativeEnergyRemainingTime(), 0);
    // Asks HasInstance() because user() would build the manager whose absence is being checked.
    EXPECT_FALSE(UserDataMgr::HasInstance());
    EXPECT_FALSE(AndroidEventMgr::HasInstance());
    EXPECT_EQ(std::filesystem::last_write_time(path), stamp);
}

}  // namespace
