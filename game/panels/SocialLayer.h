// SocialLayer: a stand-alone panel with more-games, share, achievements, leaderboards and close
// buttons. The achievements and leaderboards buttons ask the host to sign in first while the
// player is signed out; more games does nothing. It opens with the timeline animation "Show"
// and closes with "Hide", staying visible until that animation's event frame "HideFinish".
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/scene/LayerColor.h"
#include "engine/scenefile/EventFrame.h"
#include "engine/scenefile/Timeline.h"
#include "engine/ui/Button.h"
#include "game/app/NotifierDelegate.h"

class SocialLayer : public engine::LayerColor, public NotifierDelegate {
public:
    static SocialLayer* Create();
    bool init() override;
    ~SocialLayer() override;
    void setVisible(bool visible) override;

    void Show();
    void Hide();
    void onFrameEvent(engine::EventFrame* frame);

    void OnMoreGameBtnBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnShareBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnAchievementBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnRankingBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void OnColseBtnClick(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    virtual engine::ui::Button* getMoreGameBtn() const { return m_MoreGameBtn; }
    virtual engine::ui::Button* getShareBtn() const { return m_ShareBtn; }
    virtual engine::ui::Button* getAchievementBtn() const { return m_AchievementBtn; }
    virtual engine::ui::Button* getRankingBtn() const { return m_RankingBtn; }
    virtual engine::ui::Button* getCloseBtn() const { return m_CloseBtn; }

    static constexpr const char* kSceneFile = "studio/Social.csb";

private:
    friend class engine::Creator;
    SocialLayer() = default;

    // The nodes belong to the panel's tree, which the layer keeps as a child.
    engine::ui::Button* m_MoreGameBtn = nullptr;
    engine::ui::Button* m_ShareBtn = nullptr;
    engine::ui::Button* m_AchievementBtn = nullptr;
    engine::ui::Button* m_RankingBtn = nullptr;
    engine::ui::Button* m_CloseBtn = nullptr;

    engine::Node* m_RootNode = nullptr;
    engine::RefPtr<engine::Timeline> m_Timeline;
};
