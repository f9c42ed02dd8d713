/*
 * Shows the reward row of the player's level and pays it out. ShowLayer fills the nodes through
 * RefreshUi, which also stores the level in m_LevelUpRewardIndex; the get button then posts the
 * pay event or sends a host request, and the payment itself happens in GiveReward. Visibility and
 * the stored level are the state these methods share: GiveReward does nothing on a hidden panel,
 * so ShowLayer must have succeeded first, and it sets the level back to -1 when done.
 */
#include "game/panels/LevelUpLayer.h"

#include <map>
#include <string>

#include "engine/base/Create.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/host/AndroidEventMgr.h"
#include "game/ui/SceneBinder.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

using engine::ui::Widget;

namespace {

// The picture of a reward item.
struct ItemPictures {
    const char* picture;
    const char* name;  // the item's name, so a food reward says which food it is
};
// Keys 1 to 6 are also the food numbers GiveReward passes to AddFoodNum, and 0 means coins, so a
// new item type needs an entry here and a branch there.
const std::map<int, ItemPictures> kItemPictures = {
    // ItemType  picture  name
    {0, {"coin.png", "txt_reward_coins.png"}}, {1, {"Food_01.png", "FoodName_01.png"}},
    {2, {"Food_02.png", "FoodName_02.png"}},   {3, {"Food_03.png", "FoodName_03.png"}},
    {4, {"Food_04.png", "FoodName_04.png"}},   {5, {"Food_05.png", "FoodName_05.png"}},
    {6, {"Food_06.png", "empty.png"}},
};

// The host request that precedes a reward paid after the host's answer.
const std::map<int, ToAndroidEvent> kHostRequests = {
    // GetType  message
    {2, ToAndroidEvent_LevelUpRewardType2}, {3, ToAndroidEvent_LevelUpRewardType3},
    {4, ToAndroidEvent_LevelUpRewardType4}, {5, ToAndroidEvent_LevelUpRewardType5},
    {6, ToAndroidEvent_LevelUpRewardType6},
};

// The get type whose reward is paid on the button, without the host.
constexpr int kPaidOnTheButton = 1;

}  // namespace

LevelUpLayer* LevelUpLayer::Create() { return engine::create<LevelUpLayer>(); }

LevelUpLayer::~LevelUpLayer() { NotifyUnRegediter(); }

bool LevelUpLayer::init() {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, 0), visible.width, visible.height)) return false;

    SceneBinder file(kSceneFile);
    m_RootNode = file.getRoot();
    m_Timeline = file.getTimeline();
    addChild(m_RootNode);
    // The timeline runs on the root from here on; ShowLayer just sends it back to frame 0 and does
    // not run the action again.
    m_RootNode->runAction(m_Timeline.get());

    m_Background = file.Find<engine::ui::Button>(m_RootNode, "Background");
    m_CloseBtn = file.Find<engine::ui::Button>(m_RootNode, "CloseBtn");
    m_GetBtn = file.Find<engine::ui::Button>(m_RootNode, "GetBtn");
    m_GetBtnSprite = file.Find<engine::Sprite>(m_RootNode, "word_09_3_8");
    m_ItemPic = file.Find<engine::Sprite>(m_RootNode, "ItemPic");
    m_ItemNum = file.Find<engine::ui::TextBMFont>(m_RootNode, "ItemNum");
    m_RewardLabel = file.Find<engine::Sprite>(m_RootNode, "RewardLabel");
    m_ItemName = file.Find<engine::Sprite>(m_RootNode, "ItemName");

    SceneBinder::OnTouch(m_CloseBtn, this, &LevelUpLayer::OnCloseBtnClick);
    SceneBinder::OnTouch(m_GetBtn, this, &LevelUpLayer::OnGetBtnClick);

    setVisible(false);
    m_LevelUpRewardIndex = -1;
    return true;
}

bool LevelUpLayer::ShowLayer() {
    if (!RefreshUi()) return false;
    setVisible(true);
    m_Timeline->gotoFrameAndPlay(0, false);
    return true;
}

bool LevelUpLayer::RefreshUi() {
    int level = UserDataMgr::GetInstance()->getPlayerLv();
    const LevelUpReward* reward = DataDefine::GetInstance()->GetLevelUpReward(level);
    if (!reward) return false;
    // Kept so that the payment uses the level on show, even if the player's level changes before
    // the host answers.
    m_LevelUpRewardIndex = level;

    auto picture = kItemPictures.find(reward->ItemType);
    // An item type without an entry leaves the previous pictures in place, while the amount below
    // is still updated.
    if (picture != kItemPictures.end()) {
        m_ItemPic->setSpriteFrame(picture->second.picture);
        m_ItemName->setSpriteFrame(picture->second.name);
    }
    m_ItemNum->setString(NumberToStdString(reward->Num));

    // Get type 1 hides the close button, so the get button is the way out; type 3, for example,
    // shows word_37.png and word_35.png and can be closed.
    bool mustTake = reward->GetType == kPaidOnTheButton;
    m_GetBtnSprite->setSpriteFrame(mustTake ? "word_36.png" : "word_37.png");
    m_RewardLabel->setSpriteFrame(mustTake ? "word_34.png" : "word_35.png");
    m_CloseBtn->setVisible(!mustTake);
    return true;
}

void LevelUpLayer::GiveReward() {
    if (!isVisible()) return;
    UserDataMgr* user = UserDataMgr::GetInstance();
    if (const LevelUpReward* reward = DataDefine::GetInstance()->GetLevelUpReward(m_LevelUpRewardIndex)) {
        if (reward->ItemType == 0) user->AddCoin(reward->Num);
        else if (reward->ItemType >= 1 && reward->ItemType <= 6) user->AddFoodNum(reward->ItemType, reward->Num);
    }
    // Hiding comes before the event, so a second GiveReward stops at the visibility check, and
    // listeners of RefreshUI find the coins or food already added.
    setVisible(false);
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::RefreshUI);
    m_LevelUpRewardIndex = -1;
}

void LevelUpLayer::OnGetBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Button);
    const LevelUpReward* reward = DataDefine::GetInstance()->GetLevelUpReward(m_LevelUpRewardIndex);
    if (!reward) return;
    // Neither path closes the panel here: GiveReward pays nothing on a hidden one, so it has to
    // stay visible until the event arrives.
    if (reward->GetType == kPaidOnTheButton) {
        engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(CustomEvents::LevelUpGiveReward);
        return;
    }
    auto request = kHostRequests.find(reward->GetType);
    if (request != kHostRequests.end()) AndroidEventMgr::GetInstance()->SendMessageToJava(request->second, "");
}

void LevelUpLayer::OnCloseBtnClick(engine::Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::ENDED) return;
    PlaySound(SoundId::Cancel);
    // m_LevelUpRewardIndex keeps its value; a host answer that comes after this pays nothing
    // because GiveReward checks visibility.
    setVisible(false);
}
