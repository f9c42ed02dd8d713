// LevelUpLayer: the panel that offers the reward of the level the player has just reached. It
// shows the reward's picture and amount with a get button; a reward of get type 1 is paid on
// the button (through "LevelUpGiveReward", which the game scene turns into GiveReward and a
// save), the others ask the host first and are paid when the host answers with the same event.
// Promises: a reward is paid at most once, only while the panel shows it; a level without a
// reward opens nothing; closing pays nothing.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextBMFont.h"
#include "game/app/NotifierDelegate.h"

class LevelUpLayer : public engine::LayerColor, public NotifierDelegate {
public:
    static LevelUpLayer* Create();
    bool init() override;
    ~LevelUpLayer() override;

    // Fills the panel for the player's level and opens it; false (and nothing shown) when that
    // level has no reward.
    bool ShowLayer();
    bool RefreshUi();
    // Pays the reward on show and closes the panel; nothing while the panel is hidden.
    void GiveReward();

    void OnGetBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnCloseBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    virtual engine::ui::Button* getBackground() const { return m_Background; }
    virtual void setBackground(engine::ui::Button* node) { m_Background = node; }
    virtual engine::ui::Button* getCloseBtn() const { return m_CloseBtn; }
    virtual void setCloseBtn(engine::ui::Button* node) { m_CloseBtn = node; }
    virtual engine::ui::Button* getGetBtn() const { return m_GetBtn; }
    virtual void setGetBtn(engine::ui::Button* node) { m_GetBtn = node; }
    virtual engine::Sprite* getGetBtnSprite() const { return m_GetBtnSprite; }
    virtual void setGetBtnSprite(engine::Sprite* node) { m_GetBtnSprite = node; }
    virtual engine::Sprite* getItemPic() const { return m_ItemPic; }
    virtual void setItemPic(engine::Sprite* node) { m_ItemPic = node; }
    virtual engine::ui::TextBMFont* getItemNum() const { return m_ItemNum; }
    virtual void setItemNum(engine::ui::TextBMFont* node) { m_ItemNum = node; }
    virtual engine::Sprite* getRewardLabel() const { return m_RewardLabel; }
    virtual void setRewardLabel(engine::Sprite* node) { m_RewardLabel = node; }
    virtual int getLevelUpRewardIndex() const { return m_LevelUpRewardIndex; }
    virtual void setLevelUpRewardIndex(int index) { m_LevelUpRewardIndex = index; }

    static constexpr const char* kSceneFile = "studio/LevelUp.csb";

private:
    friend class engine::Creator;
    LevelUpLayer() = default;

    // The nodes belong to the panel's tree, which the layer keeps as a child.
    engine::ui::Button* m_Background = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;
    engine::ui::Button* m_GetBtn = nullptr;
    engine::Sprite* m_GetBtnSprite = nullptr;
    engine::Sprite* m_ItemPic = nullptr;
    engine::ui::TextBMFont* m_ItemNum = nullptr;
    engine::Sprite* m_RewardLabel = nullptr;
    int m_LevelUpRewardIndex = -1;
    engine::Sprite* m_ItemName = nullptr;  // the reward item's name under its picture

    engine::Node* m_RootNode = nullptr;
    engine::RefPtr<engine::Timeline> m_Timeline;
};
