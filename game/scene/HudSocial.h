// HudSocial: the main screen's social box ("studio/Social.csb"): more games, share,
// achievements, leaderboards and close. Share pauses the engine, captures the screen to
// "screenshot.png" in the writable directory and, once the capture succeeded, asks the host to
// share it; the engine resumes either way. It owns the box's nodes and handlers.
#pragma once

#include <string>

#include "game/ui/SceneBinder.h"

class HudSocial {
public:
    // Binds the box in `file` (already added to the screen) and hides it. `owner` is the node the
    // box belongs to: it is kept alive while a capture is pending.
    HudSocial(SceneBinder& file, engine::Node* owner);

    void OnOpenBtnClick(engine::Ref* sender);
    void OnCloseBtnClick(engine::Ref* sender);
    void OnShareBtnClick(engine::Ref* sender);
    void OnMoreGameBtnClick(engine::Ref* sender);
    void OnAchievementBtnClick(engine::Ref* sender);
    void OnRankingBtnClick(engine::Ref* sender);
    // The end of the share capture.
    void capture(bool succeeded, const std::string& outputFile);

    engine::Node* getRoot() const { return Root; }
    engine::ui::Button* getCloseBtn() const { return CloseBtn; }
    void setCloseBtn(engine::ui::Button* value) { CloseBtn = value; }
    engine::ui::Button* getMoreGameBtn() const { return MoreGameBtn; }
    void setMoreGameBtn(engine::ui::Button* value) { MoreGameBtn = value; }
    engine::ui::Button* getShareBtn() const { return ShareBtn; }
    void setShareBtn(engine::ui::Button* value) { ShareBtn = value; }
    engine::ui::Button* getAchievementBtn() const { return AchievementBtn; }
    void setAchievementBtn(engine::ui::Button* value) { AchievementBtn = value; }
    engine::ui::Button* getRankingBtn() const { return RankingBtn; }
    void setRankingBtn(engine::ui::Button* value) { RankingBtn = value; }

private:
    engine::Node* Owner;
    engine::Node* Root;
    engine::ui::Button* CloseBtn;
    engine::ui::Button* MoreGameBtn;
    engine::ui::Button* ShareBtn;
    engine::ui::Button* AchievementBtn;
    engine::ui::Button* RankingBtn;
};
