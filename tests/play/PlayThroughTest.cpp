// A new player's first session, end to end through touches, the clock and real physics: the
// guide with its free energy and first seed, aliens that age and react on contact (grow, split,
// merge), a field that fills up until the world-full guide leads into sell mode, sales that pay
// 2.35 s later and raise the level, and a host pause whose save brings the field back on the
// next start.
#include <algorithm>
#include <set>

#include "engine/render/ClippingNode.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/CustomEvents.h"
#include "game/field/Alien.h"
#include "game/field/AlienMgr.h"
#include "tests/play/PlayFixture.h"

namespace {

using testing_support::PlayFixture;

class PlayThroughTest : public PlayFixture {
protected:
    // What the field has shown so far: the highest level, the most aliens, and the types.
    struct FieldWatch {
        int maxLevel = 0;
        std::size_t maxCount = 0;
        std::set<eAlienType> types;
    };
    void Watch(FieldWatch& watch) const {
        watch.maxCount = std::max(watch.maxCount, field()->getAlienVec().size());
        for (Alien* alien : field()->getAlienVec()) {
            watch.maxLevel = std::max(watch.maxLevel, alien->gettheFieldAlienData().AlienLv);
            watch.types.insert(alien->getalienData()->AlienType);
        }
    }
    // Keeps the field nourished: buys the longest energy option whenever the period has run out.
    void KeepEnergy() {
        if (user()->GetEnergyRemainingTime() > 0) return;
        const EnergyData* longest = DataDefine::GetInstance()->GetEnergyData(5);
        HostMessage(FromAndroidEvent_AddCoin, std::to_string(longest->Coin));
        layer()->OnEnergyBtnClick(layer()->getEnergy().getItemBtn(5));
    }
    // Every alien's sprite lies inside the walls (with its radius of slack).
    void ExpectAliensInsideTheField() const {
        const float top = layer()->getTopPos().y;
        const float bottom = layer()->getBottomPos().y;
        for (Alien* alien : field()->getAlienVec()) {
            const engine::Vec2 p = alien->getsprite()->getPosition();
            const float slack = 130.0f * DataDefine::GetInstance()->GetLvScale(alien->gettheFieldAlienData().AlienLv);
            EXPECT_GE(p.x, layer()->getLeftX() - slack);
            EXPECT_LE(p.x, 720.0f + slack);
            EXPECT_GE(p.y, bottom - slack);
            EXPECT_LE(p.y, top + slack);
        }
    }
};

TEST_F(PlayThroughTest, NewPlayerFromTheGuideToSellingAFullField) {
    Launch();
    EXPECT_EQ(MessagesWithId(ToAndroidEvent_NewPlayer), 1);

    // Step 1: the window lies over the energy button's area.
    ASSERT_NE(layer()->getGuide().getGuideClipper(), nullptr);
    ASSERT_TRUE(layer()->getGuide().getNewHandNode(1)->isVisible());
    GameLayer::Button* confirm1 = layer()->getTechRoot_1_ConfirmBtn();
    EXPECT_EQ(layer()->getGuide().getGuideStencil()->getPosition(), confirm1->getPosition());
    EXPECT_EQ(layer()->getGuide().getGuideStencil()->getContentSize(), confirm1->getContentSize());
    // The soft, rounded spotlight lies exactly over the window.
    engine::Scale9Sprite* spot = layer()->getGuide().getGuideSpot();
    ASSERT_NE(spot, nullptr);
    EXPECT_TRUE(spot->isVisibleInTree());
    EXPECT_EQ(spot->getPosition(), confirm1->getPosition());
    EXPECT_EQ(spot->getContentSize(), confirm1->getContentSize());
    const engine::Rect window = confirm1->getBoundingBox();
    const engine::Vec2 energyButton =
        layer()->getEnergyMainBtn()->getParent()->convertToWorldSpace(layer()->getEnergyMainBtn()->getPosition());
    EXPECT_TRUE(window.containsPoint(energyButton)) << "the first window is not over the energy button";
    Frames(30);

    // Step 2: the energy list opens and the window moves to the energy bar.
    Click(confirm1);
    EXPECT_TRUE(layer()->getEnergy().getListRoot()->isVisible());
    EXPECT_TRUE(layer()->getGuide().getNewHandNode(2)->isVisible());
    EXPECT_EQ(layer()->getGuide().getGuideStencil()->getPosition(), layer()->getTechRoot_2_ConfirmBtn()->getPosition());
    Frames(30);

    // Step 3: the first energy period is free.
    const int coins = user()->getCoin();
    Click(layer()->getTechRoot_2_ConfirmBtn());
    const EnergyData* first = DataDefine::GetInstance()->GetEnergyData(1);
    EXPECT_EQ(user()->getCoin(), coins);
    EXPECT_EQ(user()->GetEnergyRemainingTime(), first->Minute * 60 + first->Second);
    EXPECT_FALSE(layer()->getEnergy().getListRoot()->isVisible());
    Frames(30);

    // Step 4: the first alien is seeded; the window leaves the screen.
    Click(layer()->getTechRoot_3_ConfirmBtn());
    ASSERT_EQ(field()->getAlienVec().size(), 1u);
    EXPECT_GT(layer()->getGuide().getGuideStencil()->getPositionX(), 5000.0f);
    EXPECT_FALSE(layer()->getGuide().getGuideSpot()->isVisible()) << "a spotlight without its window";
    Frames(30);
    int* saves = CountPosts(CustomEvents::SaveData);
    Click(layer()->getTechRoot_4_ConfirmBtn());
    EXPECT_TRUE(user()->getAlreadyNewPlayerTech());
    EXPECT_GE(*saves, 1);

    // The aliens age with the clock and react when they touch a wall or each other.
    FieldWatch watch;
    const int worldFullArea = 504000;
    for (int s = 0; s < 3000 && field()->getAllAlienTotalArea() < worldFullArea; ++s) {
        KeepEnergy();
        Seconds(1);
        Watch(watch);
        if (s % 60 == 0) ExpectAliensInsideTheField();
    }
    EXPECT_GT(watch.maxLevel, 1) << "no alien grew";
    EXPECT_GT(watch.maxCount, 1u) << "no alien split";
    EXPECT_GT(watch.types.size(), 1u) << "no merge made a new type";
    ASSERT_GE(field()->getAllAlienTotalArea(), worldFullArea) << "the field never filled";

    // The world-full guide shows at the next 5-second check and leads into sell mode.
    Seconds(5);
    ASSERT_TRUE(layer()->getGuide().getNewHandNode(5)->isVisible());
    EXPECT_TRUE(user()->getAlreadyGetAlienTech());
    Frames(30);
    Click(layer()->getTechGetAlien_ConfirmBtn());
    EXPECT_TRUE(layer()->getSellState());

    // Selling pays 2.35 s later, and enough experience raises the level.
    int* levelUps = CountPosts(CustomEvents::LevelUp);
    const int level = user()->getPlayerLv();
    const int coinsBeforeSales = user()->getCoin();
    const std::size_t count = field()->getAlienVec().size();
    Tap(field()->getAlienVec().front()->getsprite()->getPosition());
    ASSERT_EQ(field()->getAlienVec().size(), count - 1) << "the tap did not sell the alien under it";
    Frames(69);  // 2.3 s
    EXPECT_EQ(user()->getCoin(), coinsBeforeSales);
    Frames(3);  // 2.4 s
    EXPECT_GT(user()->getCoin(), coinsBeforeSales);
    for (int i = 0; i < 200 && *levelUps == 0 && !field()->getAlienVec().empty(); ++i) {
        Tap(field()->getAlienVec().front()->getsprite()->getPosition());
        Frames(75);
    }
    EXPECT_GE(*levelUps, 1);
    EXPECT_GT(user()->getPlayerLv(), level);
    EXPECT_EQ(layer()->getLevelLable()->getString(), std::to_string(user()->getPlayerLv()));
}

TEST_F(PlayThroughTest, HostPauseSavesAndTheNextStartRestoresTheField) {
    Launch();
    layer()->OnNewTech_1_Click(nullptr);
    layer()->OnNewTech_2_Click(nullptr);
    layer()->OnNewTech_3_Click(nullptr);
    layer()->OnNewTech_4_Click(nullptr);
    for (int s = 0; s < 240 && field()->getAlienVec().size() < 3; ++s) Seconds(1);
    ASSERT_GE(field()->getAlienVec().size(), 2u);

    HostMessage(FromAndroidEvent_Pause);
    std::multiset<std::pair<int, int>> before;
    for (Alien* alien : field()->getAlienVec())
        before.emplace(alien->getalienData()->AlienType, alien->gettheFieldAlienData().AlienLv);

    Restart();
    std::multiset<std::pair<int, int>> after;
    for (Alien* alien : field()->getAlienVec())
        after.emplace(alien->getalienData()->AlienType, alien->gettheFieldAlienData().AlienLv);
    EXPECT_EQ(after, before);
    EXPECT_EQ(layer()->getGuide().getGuideClipper(), nullptr) << "the finished guide came back";
}

}  // namespace
