/*
 * Lists five foods with the player's stock and drops one onto the field when its button is tapped.
 * The stock lives in UserDataMgr, so the labels change only when RefreshCounts runs. A tap takes
 * the unit before the food is created and puts it back if creation fails; either way the Refresh
 * callback then lets the screen catch up.
 */
#include "game/scene/HudFoodList.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/TextBMFont.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/data/DataDefine.h"
#include "game/data/GameRandom.h"
#include "game/field/AlienMgr.h"
#include "game/field/Food.h"
#include "game/ui/UiHelpers.h"
#include "game/user/UserDataMgr.h"

// Root must be declared before CloseBtn, whose binding uses it. The count labels are only looked
// up here, not filled.
HudFoodList::HudFoodList(SceneBinder& file, AlienMgr* field, float topY, std::function<void()> refresh)
    : Field(field),
      TopY(topY),
      Refresh(std::move(refresh)),
      Root(file.getRoot()),
      Timeline(file.getTimeline()),
      CloseBtn(file.BindClick(Root, "CloseBtn", this, &HudFoodList::OnCloseBtnClick)) {
    DataDefine* data = DataDefine::GetInstance();
    char name[32];
    for (int i = 1; i <= 5; ++i) {
        const auto index = static_cast<std::size_t>(i - 1);
        std::snprintf(name, sizeof name, "Food%dLable", i);
        ItemLable[index] = file.Find<engine::ui::TextBMFont>(name);
        std::snprintf(name, sizeof name, "Food%dBtn", i);
        ItemBtn[index] = file.BindClick(Root, name, this, &HudFoodList::OnFoodBtnClick);
        // One picture serves all three button states, so a press does not change the look.
        if (const FoodData* food = data->GetFoodData(i))
            ItemBtn[index]->loadTextures(food->PicName, food->PicName, food->PicName);
    }
    Root->setVisible(false);
}

void HudFoodList::RefreshCounts() {
    UserDataMgr* user = UserDataMgr::GetInstance();
    for (int i = 1; i <= 5; ++i)
        ItemLable[static_cast<std::size_t>(i - 1)]->setString(NumberToStdString(user->GetFoodNum(i)));
}

void HudFoodList::OnMainBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    // A tap while the list is open must not restart its opening animation.
    if (Root->isVisible()) return;
    Root->setVisible(true);
    Timeline->gotoFrameAndPlay(0, false);
}

void HudFoodList::OnCloseBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    if (Root->isVisible()) Root->setVisible(false);
}

void HudFoodList::OnFoodBtnClick(engine::Ref* sender) {
    PlaySound(SoundId::Button);
    UserDataMgr* user = UserDataMgr::GetInstance();
    for (int i = 1; i <= 5; ++i) {
        if (sender != ItemBtn[static_cast<std::size_t>(i - 1)]) continue;
        // With no stock left the tap ends here, so the count cannot fall below zero.
        if (user->GetFoodNum(i) <= 0) return;
        user->AddFoodNum(i, -1);
        const FoodData* foodData = DataDefine::GetInstance()->GetFoodData(i);
        Food* food = foodData != nullptr ? Food::create(foodData) : nullptr;
        if (food == nullptr) {
            // The unit is given back: nothing fell onto the field.
            engine::log("GameLayer: food %d could not be created from its picture", i);
            user->AddFoodNum(i, 1);
            Refresh();
            return;
        }
        const int width = static_cast<int>(engine::Director::getInstance()->getVisibleSize().width);
        // The remainder keeps x below the visible width: a draw of 1500 on a width of 720 gives
        // 60.
        const long x = GameRandom::draw() % width;
        // Places the food 1.2 of its own heights under TopY: with TopY 1000 and height 50, y is
        // 940.
        const int y = static_cast<int>(TopY - 1.2 * food->getContentSize().height);
        food->setPosition(static_cast<float>(x), static_cast<float>(y));
        Field->addChild(food);
        Refresh();
        return;
    }
}
