// The main HUD in the running game: refresh, energy (purchase, countdown), seeding with the
// rescue of strayed aliens, food, sell mode and sales, quick taps and stroking, and the
// world-full screen. The parts on their own are tested in HudPartsTest.
#include <gmock/gmock.h>

#include <algorithm>
#include <string_view>
#include <utility>

#include "engine/actions/Action.h"
#include "engine/events/EventDispatcher.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Image.h"
#include "engine/render/Label.h"
#include "engine/render/Sprite.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "game/field/Food.h"
#include "game/host/AchievementIds.h"
#include "game/scene/NewTypeMoment.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

// The tests act through the layer's click handlers or through real touches, and read the outcome
// from the widgets, the user data and the messages the host received. The helpers set up energy
// periods and aliens directly, so a test can begin from the exact state it needs.
class GameLayerTest : public PlayFixture {
protected:
    // A player who has finished the first-run guide, whose overlay would take the touches.
    void SetUp() override {
        PlayFixture::SetUp();
        Launch();
        user()->setAlreadyNewPlayerTech(true);
        // The flag is saved before the restart, so the second run builds its HUD with the guide
        // already done.
        user()->save();
        Restart();
    }
    // Backdates the start so that the wanted time is left: with a length of 7200 and 3725
    // remaining, the period began 3475 seconds ago.
    void StartEnergy(int lengthSeconds, int remainingSeconds) {
        user()->setEnergyLengthOfTime(static_cast<std::uint32_t>(lengthSeconds));
        user()->setEnergyStartTime(static_cast<std::uint32_t>(now_ - (lengthSeconds - remainingSeconds)));
    }
    // Tells only whether the id is in the audio engine's map, not how often or when it was played.
    // A test that cares about the moment has to check that it was absent before.
    static bool SoundPlayed(int id) { return PersonalAudioEngine::GetInstance()->GetLoopEffects().count(id) != 0; }
    // Counts host messages that carry the id between quotation marks. The quotes keep an id from
    // matching inside a longer one. Tests that use this count sign in first.
    int AchievementReports(const std::string& id) const {
        int count = 0;
        for (const auto& message : host_.messages())
            count += message.id == ToAndroidEvent_UnlockAchievement &&
                     message.text.find("\"" + id + "\"") != std::string::npos;
        return count;
    }
    void SignIn() { HostMessage(FromAndroidEvent_SignedIn); }
    // Puts an alien straight on the field, past the seed button, which adds none while another
    // alien is there.
    Alien* AddAlienAt(eAlienType type, int level, const engine::Vec2& where) {
        TheFieldAlienData data;
        data.AlienLv = level;
        return field()->AddAlien(data, DataDefine::GetInstance()->GetAlienData(type), where);
    }
};

TEST_F(GameLayerTest, RefreshShowsPlainNumbersAndTheLevelProgress) {
    // Seven digits would reveal any grouping sign or shortened form in the label.
    user()->setCoin(1234567);
    user()->setPlayerExp(0);
    layer()->RefreshUi();
    EXPECT_EQ(layer()->getCoinLable()->getString(), "1234567");
    EXPECT_EQ(layer()->getLevelLable()->getString(), std::to_string(user()->getPlayerLv()));
    EXPECT_FLOAT_EQ(layer()->getLevelBar()->getPercent(), 0.0f);
    // Sets the full amount the level asks for. A refresh only displays, so the bar must read 100
    // percent, with no level-up that would empty it.
    user()->setPlayerExp(DataDefine::GetInstance()->GetPlayerExpData(user()->getPlayerLv()));
    layer()->RefreshUi();
    EXPECT_FLOAT_EQ(layer()->getLevelBar()->getPercent(), 100.0f);
    // The expected number is read back from the user data, so the check holds whatever the player
    // owned before.
    user()->AddFoodNum(3, 4);
    layer()->RefreshUi();
    EXPECT_EQ(layer()->getFoodList().getItemLable(3)->getString(), std::to_string(user()->GetFoodNum(3)));
}

TEST_F(GameLayerTest, CountdownShowsHoursAndMinutesOrMinutesAndSeconds) {
    struct Case {
        int length, remaining;
        const char* label;
        float percent;
    };
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds, shown as 01:02 with the seconds dropped.
    // One second under the hour, at 3599, the label has changed to minutes and seconds. The bar
    // shows the remaining share of the length, so 450 of 900 is 50 percent.
    const Case cases[] = {
        {7200, 3725, "01:02", 3725.0f / 7200.0f * 100.0f},
        {7200, 3599, "59:59", 3599.0f / 7200.0f * 100.0f},
        {900, 59, "00:59", 59.0f / 900.0f * 100.0f},
        {900, 450, "07:30", 50.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        StartEnergy(c.length, c.remaining);
        // StartEnergy changes only the user data. This call brings the label, the bar and the tick
        // in line with it.
        layer()->InitEnergyTime();
        EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), c.label);
        EXPECT_FLOAT_EQ(layer()->getEnergyBar()->getPercent(), c.percent);
        EXPECT_TRUE(layer()->isScheduled("EnergyTimer"));
    }
}

TEST_F(GameLayerTest, PeriodEndingWhileRunningStopsTheTickOnce) {
    StartEnergy(900, 3);
    layer()->InitEnergyTime();
    layer()->OnSeedBtnClick(nullptr);
    // Three seconds are left: after two the label reads 00:01, and after four the period has been
    // over for a second. The label must then rest at 00:00 and not run below it, and the tick must
    // be gone.
    Seconds(2);
    EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), "00:01");
    Seconds(2);
    EXPECT_EQ(layer()->getEnergyTimeLable()->getString(), "00:00");
    EXPECT_FLOAT_EQ(layer()->getEnergyBar()->getPercent(), 0.0f);
    EXPECT_FALSE(layer()->isScheduled("EnergyTimer"));
}

TEST_F(GameLayerTest, BuyingEnergyFromTheList) {
    // Price and duration come from the game's table, so the test stays right when the table is
    // retuned.
    const EnergyData* option2 = DataDefine::GetInstance()->GetEnergyData(2);
    layer()->OnEnergyMainBtnClick(nullptr);
    ASSERT_TRUE(layer()->getEnergy().getListRoot()->isVisible());

    // Not enough coins: the message, nothing else.
    user()->setCoin(option2->Coin - 1);
    layer()->OnEnergyBtnClick(layer()->getEnergy().getItemBtn(2));
    EXPECT_TRUE(layer()->getMessageBox().getRoot()->isVisible());
    // The message about missing coins has no extra button, unlike the one shown when the seed
    // button is refused.
    EXPECT_FALSE(layer()->getMessageBox().getExtraButton()->isVisible());
    // A length of zero means that no period was started by the refused purchase.
    EXPECT_EQ(user()->getEnergyLengthOfTime(), 0u);
    layer()->HideMsg();

    // Exactly enough: paid, the period starts, the list stays open.
    user()->setCoin(option2->Coin);
    layer()->OnEnergyBtnClick(layer()->getEnergy().getItemBtn(2));
    EXPECT_EQ(user()->getCoin(), 0);
    // The clock has not moved since the purchase, so the whole length must still be left.
    EXPECT_EQ(user()->GetEnergyRemainingTime(), option2->Minute * 60 + option2->Second);
    EXPECT_TRUE(layer()->getEnergy().getListRoot()->isVisible());
    EXPECT_EQ(layer()->getCoinLable()->getString(), "0");

    // While it runs: the change dialog; confirming replaces the period.
    const EnergyData* option3 = DataDefine::GetInstance()->GetEnergyData(3);
    // Five coins above the price make the dialog's second number, the coins left after buying,
    // come out as 5.
    user()->setCoin(option3->Coin + 5);
    // Let part of the first period pass. If the new purchase added to the old period instead of
    // replacing it, the remaining time checked below would be too long.
    Seconds(10);
    layer()->OnEnergyBtnClick(layer()->getEnergy().getItemBtn(3));
    EXPECT_TRUE(layer()->getEnergy().getChangeRoot()->isVisible());
    EXPECT_EQ(layer()->getNowCoinLabel()->getString(), std::to_string(option3->Coin + 5));
    EXPECT_EQ(layer()->getAfterCoinLabel()->getString(), "5");
    // The dialog has to remember the chosen option, because its buy button is clicked below
    // without saying which one is meant.
    EXPECT_EQ(layer()->getEnergy().getPendingEnergy(), option3);
    // The price is checked again on confirmation, not just when the dialog opens, so coins lost in
    // between block the purchase.
    user()->setCoin(option3->Coin - 1);  // spent in the meantime: the dialog stays open
    layer()->OnEnergyChangeBuyBtnClick(nullptr);
    EXPECT_TRUE(layer()->getEnergy().getChangeRoot()->isVisible());
    user()->setCoin(option3->Coin);
    layer()->OnEnergyChangeBuyBtnClick(nullptr);
    EXPECT_FALSE(layer()->getEnergy().getChangeRoot()->isVisible());
    EXPECT_EQ(user()->getCoin(), 0);
    // Exactly the new option's length is left; nothing of the interrupted period is carried over.
    EXPECT_EQ(user()->GetEnergyRemainingTime(), option3->Minute * 60 + option3->Second);
    EXPECT_TRUE(layer()->getEnergy().getListRoot()->isVisible());

    layer()->OnEnergyListCloseClick(nullptr);
    EXPECT_FALSE(layer()->getEnergy().getListRoot()->isVisible());
}

// The two lists never show one over the other: the energy button does nothing while the food
// list is open, and the food button closes the energy list as it opens the food list.
TEST_F(GameLayerTest, TheEnergyListAndTheFoodListAreNeverOpenTogether) {
    // Both lambdas look at the widgets at the moment of the call, so they can be used again after
    // each click.
    auto energyOpen = [this] { return layer()->getEnergy().getListRoot()->isVisible(); };
    auto foodOpen = [this] { return layer()->getFoodList().getRoot()->isVisible(); };
    Click(layer()->getFoodBtn());
    Click(layer()->getEnergyMainBtn());
    EXPECT_TRUE(foodOpen());
    EXPECT_FALSE(energyOpen());
    EXPECT_TRUE(SoundPlayed(1));
    // With the food list closed the energy button works again. The second half then opens the
    // lists in the opposite order.
    Click(layer()->getFoodChooseCloseBtn());
    Click(layer()->getEnergyMainBtn());
    EXPECT_TRUE(energyOpen());
    Click(layer()->getFoodBtn());
    EXPECT_TRUE(foodOpen());
    EXPECT_FALSE(energyOpen()) << "the food list opened over the energy list";
}

TEST_F(GameLayerTest, SeedingAnEmptyFieldAddsOneAlienMovingRight) {
    layer()->OnSeedBtnClick(nullptr);
    ASSERT_EQ(field()->getAlienVec().size(), 1u);
    Alien* alien = field()->getAlienVec()[0];
    EXPECT_EQ(alien->getalienData()->AlienType, eAlienType_0);
    EXPECT_EQ(alien->gettheFieldAlienData().AlienLv, 1);
    // No frame runs between the click and these checks, so position and velocity can be compared
    // exactly: the middle of the 720 by 1280 screen and 400 to the right.
    EXPECT_EQ(alien->getsprite()->getPosition(), engine::Vec2(360.0f, 640.0f));
    EXPECT_EQ(alien->getsprite()->getPhysicsBody()->getVelocity(), engine::Vec2(400.0f, 0.0f));
    EXPECT_FALSE(layer()->getMessageBox().getRoot()->isVisible());

    // With an alien already on the field the button adds nothing and shows the message, this time
    // with its extra button.
    layer()->OnSeedBtnClick(nullptr);
    EXPECT_EQ(field()->getAlienVec().size(), 1u);
    EXPECT_TRUE(layer()->getMessageBox().getRoot()->isVisible());
    EXPECT_TRUE(layer()->getMessageBox().getExtraButton()->isVisible());
}

TEST_F(GameLayerTest, SeedButtonBringsStrayedAliensBack) {
    const float top = layer()->getTopPos().y;
    const float bottom = layer()->getBottomPos().y;
    // The sideways cases use this height, so they lie well inside the field vertically and only x
    // decides.
    const float middle = (top + bottom) / 2.0f;
    struct Case {
        engine::Vec2 where;
        bool rescued;
    };
    // The borders belong to the field: an alien exactly at the top, the bottom, x 0 or x 720 stays
    // where it is, while half a unit or one unit beyond brings it back to the centre.
    const Case cases[] = {
        {{300.0f, top}, false},          {{300.0f, top + 0.5f}, true}, {{300.0f, bottom}, false},
        {{300.0f, bottom - 0.5f}, true}, {{-1.0f, middle}, true},      {{721.0f, middle}, true},
        {{720.0f, middle}, false},       {{0.0f, middle}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "alien at (" << c.where.x << ", " << c.where.y << ")");
        Alien* alien = AddAlienAt(eAlienType_0, 1, c.where);
        // Set once more after the alien is added, so the sprite stands exactly on the tested spot
        // whatever the adding did to it.
        alien->getsprite()->setPosition(c.where);
        layer()->OnSeedBtnClick(nullptr);
        EXPECT_EQ(alien->getsprite()->getPosition(), c.rescued ? engine::Vec2(360.0f, 640.0f) : c.where);
        // The move must leave the alien with a physics body, or it would drop out of the
        // simulation.
        EXPECT_NE(alien->getsprite()->getPhysicsBody(), nullptr);
        // The message appears in the rescued and the untouched cases alike, since the field is not
        // empty in either.
        EXPECT_TRUE(layer()->getMessageBox().getRoot()->isVisible());
        // Removed so that the next case again has a single alien on the field.
        field()->DestroyAlien(alien);
    }
}

TEST_F(GameLayerTest, DroppingFoodUsesOneOwnedUnit) {
    layer()->OnFoodMainBtnClick(nullptr);
    // Aliens and food are both children of the field, so the cast picks out the food.
    const auto foodsOnField = [this] {
        int count = 0;
        for (engine::Node* child : field()->getChildren()) count += dynamic_cast<Food*>(child) != nullptr;
        return count;
    };
    // The player owns no unit of food 3 yet: nothing is dropped and the list stays open.
    layer()->OnFoodBtnClick(layer()->getFoodList().getItemBtn(3));
    EXPECT_EQ(foodsOnField(), 0);
    EXPECT_TRUE(layer()->getFoodList().getRoot()->isVisible());

    // Brings the stock to exactly two, whatever it was, so one drop must leave one.
    user()->AddFoodNum(3, 2 - user()->GetFoodNum(3));
    layer()->OnFoodBtnClick(layer()->getFoodList().getItemBtn(3));
    EXPECT_EQ(user()->GetFoodNum(3), 1);
    EXPECT_EQ(layer()->getFoodList().getItemLable(3)->getString(), "1");
    ASSERT_EQ(foodsOnField(), 1);
    EXPECT_TRUE(layer()->getFoodList().getRoot()->isVisible());
    for (engine::Node* child : field()->getChildren())
        if (auto* food = dynamic_cast<Food*>(child)) {
            EXPECT_EQ(food->getfoodData(), DataDefine::GetInstance()->GetFoodData(3));
            // The exact spot is left open. The food has only to start within the width of the
            // screen and below the top of the field.
            EXPECT_GE(food->getPositionX(), 0.0f);
            EXPECT_LT(food->getPositionX(), 720.0f);
            EXPECT_LT(food->getPositionY(), layer()->getTopPos().y);
        }
}

TEST_F(GameLayerTest, AFoodWithoutItsPictureGivesTheUnitBack) {
    const std::string picture = DataDefine::GetInstance()->GetFoodData(2)->PicName;
    // Without its picture the food cannot be created, which forces the failure after the click.
    engine::SpriteFrameCache::getInstance().removeSpriteFrameByName(picture);
    // The expected stock includes the unit added on the next line. That unit makes sure the click
    // has something to take, and it must be back afterwards.
    const int owned = user()->GetFoodNum(2) + 1;
    user()->AddFoodNum(2, 1);
    layer()->OnFoodMainBtnClick(nullptr);
    layer()->OnFoodBtnClick(layer()->getFoodList().getItemBtn(2));
    EXPECT_EQ(user()->GetFoodNum(2), owned);
    EXPECT_EQ(layer()->getFoodList().getItemLable(2)->getString(), std::to_string(owned));
    // Shows that the creation was tried and failed. Without this, a click that was simply ignored
    // would pass the stock checks too.
    EXPECT_TRUE(log_.contains("food 2 could not be created"));
    for (engine::Node* child : field()->getChildren()) EXPECT_EQ(dynamic_cast<Food*>(child), nullptr);
}

TEST_F(GameLayerTest, SaleCreditsCoinsAndExperienceWhenTheLabelEnds) {
    struct Case {
        eAlienType type;
        int level;
    };
    const Case cases[] = {{eAlienType_Dead, 5}, {eAlienType_5, 1}, {eAlienType_5, 3}, {eAlienType_5, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " level " << c.level);
        const AlienData* data = DataDefine::GetInstance()->GetAlienData(c.type);
        // Coins and experience are the same sum, the type's sell value times the rate of the
        // level. A dead alien is the exception, with one coin and no experience at any level.
        const int reward = data->SellValue * DataDefine::GetInstance()->GetExpRate(c.level);
        const int coins = c.type == eAlienType_Dead ? 1 : reward;
        const int exp = c.type == eAlienType_Dead ? 0 : reward;
        user()->setPlayerLv(10);  // no level-up in between
        user()->setPlayerExp(0);
        const int before = user()->getCoin();
        layer()->SellAlien(data, c.level, engine::Vec2(300.0f, 500.0f));
        // At 30 frames a second, 69 frames are just short of the credit and 72 just past it. The
        // coins must arrive as the labels end and not at the sale.
        Frames(69);  // 2.3 s
        EXPECT_EQ(user()->getCoin(), before);
        std::vector<std::string> texts;
        for (engine::Node* child : layer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
        // The order of the two labels among the children does not matter. When both sums are
        // equal, two labels with the same text are still required.
        EXPECT_THAT(texts, testing::UnorderedElementsAre("+" + std::to_string(exp), "+" + std::to_string(coins)));
        Frames(3);  // 2.4 s
        EXPECT_EQ(user()->getCoin(), before + coins);
        EXPECT_EQ(user()->getPlayerExp(), exp);
        EXPECT_EQ(layer()->getCoinLable()->getString(), std::to_string(before + coins));
        // Lets what is left of this sale go away, as the next case counts every label on the
        // layer.
        Frames(30);
    }
}

TEST_F(GameLayerTest, FirstSaleOfATypeEntersTheCollection) {
    SignIn();
    // The counter goes up only for events posted after this call, so it has to be set up before
    // the first sale.
    int* newAliens = CountPosts(CustomEvents::GetNewAlien);
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_5);
    // The test makes sense only if the type is not in the collection yet.
    ASSERT_FALSE(user()->PossessAlien(eAlienType_5));
    layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    // Of the two sales, both raise the number sold, but only the first posts the event, sends the
    // host message and reports the type's own achievement.
    EXPECT_EQ(*newAliens, 1);
    EXPECT_EQ(user()->GetAlienGetNum(eAlienType_5), 2);
    EXPECT_TRUE(layer()->getAtlasNewIcon()->isVisible());
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_GetNewAlien), 1);
    EXPECT_EQ(AchievementReports(data->AchievementID), 1);
    // The click achievement, in contrast, is reported for each sale.
    EXPECT_EQ(AchievementReports(AchievementIds::Click), 2);
}

// Sales in quick succession: their reward labels stand apart instead of piling on one spot.
TEST_F(GameLayerTest, QuickSalesShowTheirRewardLabelsApart) {
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_0);
    user()->setPlayerLv(10);
    for (int i = 0; i < 3; ++i) {
        // Sales 40 units and three frames apart leave all their labels on the screen together,
        // where they could collide.
        layer()->SellAlien(data, 1, engine::Vec2(300.0f + 40.0f * i, 500.0f));
        Frames(3);
    }
    Frames(45);  // every picture has reached the bar and shows its labels
    // Each label's digits: its box narrowed to the rows its font's digits and plus sign ink.
    auto inkRows = [](const engine::BitmapFont* font) {
        engine::Image page;
        EXPECT_TRUE(
            page.loadFromFile(engine::FileUtils::getInstance().fullPathForFilename(font->getPage(0)->getPath())));
        // The two limits start crossed over, so the first inked pixel sets both, and every later
        // one can only widen the range.
        int top = font->getLineHeight(), bottom = 0;
        for (char32_t c : std::u32string_view(U"+0123456789")) {
            const engine::BitmapFont::Glyph* glyph = font->getGlyph(c);
            // A font may lack one of these characters, and the others still give the range.
            if (glyph == nullptr) continue;
            for (int y = 0; y < glyph->height; ++y)
                for (int x = 0; x < glyph->width; ++x)
                    if (page.getPixel(glyph->x + x, glyph->y + y).a > 127) {
                        // Rows are counted down from the top of the text line, hence the glyph's
                        // own offset. The added one below makes the lower limit exclusive.
                        top = std::min(top, glyph->yOffset + y);
                        bottom = std::max(bottom, glyph->yOffset + y + 1);
                    }
        }
        return std::pair<int, int>(top, bottom);
    };
    struct Digits {
        engine::Rect box;
        const engine::Label* label;
    };
    std::vector<Digits> labels;
    for (engine::Node* child : layer()->getChildren())
        if (auto* label = dynamic_cast<engine::Label*>(child)) {
            engine::BitmapFont* font = engine::BitmapFont::getOrLoad(label->getBMFontFilePath());
            ASSERT_TRUE(font && font->getPage(0));
            const auto [top, bottom] = inkRows(font);
            const float height = label->getContentSize().height;
            // Label coordinates rise from the bottom while ink rows count from the top, so each
            // row is taken from the height. For a height of 40 and ink rows 8 to 30, the box runs
            // from y 10 to y 32.
            const engine::Vec2 low = label->convertToWorldSpace({0, height - static_cast<float>(bottom)});
            const engine::Vec2 high =
                label->convertToWorldSpace({label->getContentSize().width, height - static_cast<float>(top)});
            labels.push_back({engine::Rect(low.x, low.y, high.x - low.x, high.y - low.y), label});
        }
    ASSERT_EQ(labels.size(), 6u);  // an experience and a coin label for each sale
    // The inner index starts one past the outer, so each of the 15 pairs is compared once and no
    // label with itself.
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].box.intersectsRect(labels[j].box))
                << labels[i].label->getString() << " and " << labels[j].label->getString() << " overlap";
    // Gives the labels time to finish before the game is taken down.
    Frames(60);
}

// A type's first sale celebrates the new type at the alien, whole on the screen, without pausing
// play; it ends by itself, and the next sale of the type has no moment.
TEST_F(GameLayerTest, AFirstSaleCelebratesTheNewTypeOnce) {
    // Searches the children afresh on each call. A kept list would hold pointers to moments that
    // have since removed themselves.
    auto moments = [this] {
        std::vector<NewTypeMoment*> found;
        for (engine::Node* child : layer()->getChildren())
            if (auto* moment = dynamic_cast<NewTypeMoment*>(child)) found.push_back(moment);
        return found;
    };
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_5);
    layer()->SellAlien(data, 1, engine::Vec2(20.0f, 1000.0f));  // near the edge
    ASSERT_EQ(moments().size(), 1u);
    // The position is the centre, so half a width to each side gives the edges. A sale at x 20 has
    // to be shifted inward if the picture is wider than that allows.
    const engine::Vec2 at = moments()[0]->getPosition();
    EXPECT_GE(at.x - NewTypeMoment::kHalfWidth, 0.0f);
    EXPECT_LE(at.x + NewTypeMoment::kHalfWidth, 720.0f);
    EXPECT_LE(at.y + NewTypeMoment::kHalfHeight, 1280.0f);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
    EXPECT_TRUE(SoundPlayed(8));
    // The duration in seconds becomes frames at 30 a second, with three more as a margin.
    Frames(static_cast<int>(NewTypeMoment::kDuration * 30) + 3);
    EXPECT_TRUE(moments().empty());
    // Checked without running a frame, just as the first moment was found directly after its sale.
    layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    EXPECT_TRUE(moments().empty());
    Frames(80);
}

TEST_F(GameLayerTest, ThirtiethSaleOfOneSpellUnlocksOnce) {
    SignIn();
    const AlienData* data = DataDefine::GetInstance()->GetAlienData(eAlienType_0);
    // Switching sell mode on starts a spell, and the sales below count towards it.
    layer()->setSellState(true);
    for (int i = 0; i < 29; ++i) layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    EXPECT_EQ(AchievementReports(AchievementIds::ThirtySalesInOneSellMode), 0);
    layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    // The thirty-first sale must not report again.
    layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    EXPECT_EQ(AchievementReports(AchievementIds::ThirtySalesInOneSellMode), 1);
    // Leaving and entering again starts a new spell from zero. Thirty more sales then report a
    // second time, so the limit of one report holds for each spell, not for the whole game.
    layer()->setSellState(false);
    layer()->setSellState(true);
    EXPECT_EQ(layer()->getSelling().getSellCount(), 0);
    for (int i = 0; i < 30; ++i) layer()->SellAlien(data, 1, engine::Vec2(300.0f, 500.0f));
    EXPECT_EQ(AchievementReports(AchievementIds::ThirtySalesInOneSellMode), 2);
}

TEST_F(GameLayerTest, LeavingSellModeShowsAnAdvertisementAtMostOncePer300Seconds) {
    // More than 300 seconds have to pass first, so that the first advertisement is allowed.
    ClockForward(400);
    for (int i = 0; i < 2; ++i) {
        // The first click enters sell mode and the second leaves it. The two exits are just 100
        // seconds apart, so the second one shows no advertisement.
        layer()->OnSellBtnClick(nullptr);
        layer()->OnSellBtnClick(nullptr);
        ClockForward(100);
    }
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_InsertAD), 1);
    // The advertisement leaves the game paused, and it stays so until the host's message starts it
    // again.
    EXPECT_TRUE(engine::Director::getInstance()->isPaused());
    HostMessage(FromAndroidEvent_ResumeGame);
    EXPECT_FALSE(engine::Director::getInstance()->isPaused());
}

TEST_F(GameLayerTest, TouchesInSellModeSellTheAlienUnderTheFinger) {
    Alien* alien = AddAlienAt(eAlienType_0, 3, engine::Vec2(200.0f, 500.0f));
    // Without a speed of its own the alien stays near its place, and its position is still read
    // again right before the tap that sells it.
    alien->getsprite()->getPhysicsBody()->setVelocity(engine::Vec2::ZERO);
    layer()->setSellState(true);
    // A tap on empty ground sells nothing.
    Tap(engine::Vec2(600.0f, 900.0f));
    EXPECT_EQ(field()->getAlienVec().size(), 1u);
    Tap(alien->getsprite()->getPosition());
    EXPECT_TRUE(field()->getAlienVec().empty());
    Seconds(3);
    EXPECT_EQ(user()->GetAlienGetNum(eAlienType_0), 1);
}

TEST_F(GameLayerTest, FiftyQuickTapsPlayTheBurstAndAPauseResetsTheCount) {
    // The clock moves one second after taps 10, 20, 30 and 40, so gaps of a second do not break
    // the series. Tap 49 is still silent, and tap 50 plays the sound and sets the count to zero.
    for (int i = 1; i < 50; ++i) {
        Tap(engine::Vec2(600.0f, 400.0f));
        if (i % 10 == 0) ClockForward(1);
    }
    EXPECT_FALSE(SoundPlayed(8));
    Tap(engine::Vec2(600.0f, 400.0f));
    EXPECT_TRUE(SoundPlayed(8));
    EXPECT_EQ(layer()->getTapCount(), 0);
    Tap(engine::Vec2(600.0f, 400.0f));
    EXPECT_EQ(layer()->getTapCount(), 1);
    // Two seconds without a tap end the series. The tap that follows only resets the count and is
    // not counted itself, so the result is 0 and not 1 or 2.
    ClockForward(2);
    Tap(engine::Vec2(600.0f, 400.0f));
    EXPECT_EQ(layer()->getTapCount(), 0);
}

TEST_F(GameLayerTest, TwentySecondsOfStrokingUnlockOncePerStreak) {
    SignIn();
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::BEGAN, 3, engine::Vec2(500.0f, 500.0f));
    // Each simulated second sends two moves one unit apart, so the finger really changes place
    // every second. The moves use the same touch number as the start.
    auto strokeFor = [&](int seconds) {
        for (int s = 0; s < seconds; ++s) {
            ClockForward(1);
            dispatcher->dispatchTouch(engine::EventTouch::EventCode::MOVED, 3, engine::Vec2(500.0f + s % 2, 500.0f));
            dispatcher->dispatchTouch(engine::EventTouch::EventCode::MOVED, 3, engine::Vec2(501.0f - s % 2, 500.0f));
        }
    };
    strokeFor(1);  // the first move starts the streak
    // The streak began with the first move, so now 19 seconds have passed, one too few. The next
    // second makes it 20.
    strokeFor(19);
    EXPECT_EQ(AchievementReports(AchievementIds::StrokeTwentySeconds), 0);
    strokeFor(1);
    EXPECT_EQ(AchievementReports(AchievementIds::StrokeTwentySeconds), 1);
    // A streak that simply goes on must not report again.
    strokeFor(5);
    EXPECT_EQ(AchievementReports(AchievementIds::StrokeTwentySeconds), 1);
    // Together with the first second inside strokeFor this leaves two seconds between moves, which
    // ends the streak. Of the 21 seconds that follow, the first starts a new streak and the last
    // reaches 20.
    ClockForward(1);  // a second without a move
    strokeFor(21);
    EXPECT_EQ(AchievementReports(AchievementIds::StrokeTwentySeconds), 2);
    dispatcher->dispatchTouch(engine::EventTouch::EventCode::ENDED, 3, engine::Vec2(500.0f, 500.0f));
}

TEST_F(GameLayerTest, WorldFullScreenShowsOnceWhenTheFieldFills) {
    int* saves = CountPosts(CustomEvents::SaveData);
    // 11 aliens of level 5 and one of level 4: 500240, not yet full.
    for (int i = 0; i < 11; ++i) AddAlienAt(eAlienType_Dead, 5, engine::Vec2(80.0f + 50.0f * i, 600.0f));
    AddAlienAt(eAlienType_Dead, 4, engine::Vec2(360.0f, 800.0f));
    // A premise, not a result: if the alien areas were changed, the test would stop here and not
    // blame the screen.
    ASSERT_LT(field()->getAllAlienTotalArea(), 504000);
    // The field is checked by a timer, so time must pass before a missing screen proves anything.
    Seconds(6);
    EXPECT_FALSE(layer()->getGuide().getNewHandNode(5)->isVisible());
    EXPECT_FALSE(user()->getAlreadyGetAlienTech());

    // The field lacks 504000 - 500240 = 3760 to be full, and one level-2 alien is enough to cover
    // it.
    AddAlienAt(eAlienType_Dead, 2, engine::Vec2(360.0f, 900.0f));
    ASSERT_GE(field()->getAllAlienTotalArea(), 504000);
    Seconds(6);
    EXPECT_TRUE(layer()->getGuide().getNewHandNode(5)->isVisible());
    // The screen comes once per player: the flag is set and saved, and the timer that looked for a
    // full field is gone.
    EXPECT_TRUE(user()->getAlreadyGetAlienTech());
    EXPECT_EQ(*saves, 1);
    EXPECT_FALSE(layer()->isScheduled("CheckWorldFullTimer"));

    layer()->setSellState(true);
    layer()->OnTechGetClick(nullptr);  // already selling: the button switches sell mode off
    EXPECT_FALSE(layer()->getGuide().getNewHandNode(5)->isVisible());
    EXPECT_FALSE(layer()->getSellState());
}

}  // namespace
