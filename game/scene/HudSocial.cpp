/*
 * A box of buttons is shown and hidden here, and most of its buttons just send a message to the
 * Android host. Sharing takes longer: the engine is paused, the screen is captured to a file, and
 * the share message goes out only from the capture's callback, once the picture has been written.
 */
#include "game/scene/HudSocial.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "game/audio/PersonalAudioEngine.h"
#include "game/host/AndroidEventMgr.h"

namespace {

constexpr const char* kScreenshotFile = "screenshot.png";

void Send(ToAndroidEvent message) { AndroidEventMgr::GetInstance()->SendMessageToJava(message, ""); }

}  // namespace

// The buttons are bound through Root, so Root must stay declared before them in the class: members
// are initialised in declaration order.
HudSocial::HudSocial(SceneBinder& file, engine::Node* owner)
    : Owner(owner),
      Root(file.getRoot()),
      CloseBtn(file.BindClick(Root, "ColseBtn", this, &HudSocial::OnCloseBtnClick)),
      MoreGameBtn(file.BindClick(Root, "MoreGameBtn", this, &HudSocial::OnMoreGameBtnClick)),
      ShareBtn(file.BindClick(Root, "ShareBtn", this, &HudSocial::OnShareBtnClick)),
      AchievementBtn(file.BindClick(Root, "AchievementBtn", this, &HudSocial::OnAchievementBtnClick)),
      RankingBtn(file.BindClick(Root, "RankingBtn", this, &HudSocial::OnRankingBtnClick)) {
    Root->setVisible(false);
}

void HudSocial::OnOpenBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    if (!Root->isVisible()) Root->setVisible(true);
}

void HudSocial::OnCloseBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    Root->setVisible(false);
}

void HudSocial::OnMoreGameBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    Send(ToAndroidEvent_MoreGames);
}

void HudSocial::OnAchievementBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    Send(ToAndroidEvent_ShowAchievements);
}

void HudSocial::OnRankingBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    Send(ToAndroidEvent_ShowLeaderboards);
}

void HudSocial::OnShareBtnClick(engine::Ref*) {
    PlaySound(SoundId::Button);
    // From here each path has to end in capture, the only place in this class that resumes the
    // engine.
    engine::Director::getInstance()->pause();
    const std::string path = engine::FileUtils::getInstance().getWritablePath() + kScreenshotFile;
    engine::Renderer* renderer = engine::Renderer::getActive();
    if (renderer == nullptr) {
        // Without a renderer no callback would come, so the failure is reported directly and the
        // engine is resumed at once.
        capture(false, path);
        return;
    }
    // The owner keeps this box alive until the capture ends.
    engine::RefPtr<engine::Node> keep(Owner);
    renderer->captureScreen([keep, this](bool succeeded, const std::string& file) { capture(succeeded, file); }, path);
}

void HudSocial::capture(bool succeeded, const std::string& outputFile) {
    // Resuming comes before the success test, so a failed capture does not leave the game paused.
    engine::Director::getInstance()->resume();
    if (!succeeded) {
        engine::log("GameLayer: the screen could not be captured to %s", outputFile.c_str());
        return;
    }
    engine::logInfo("capture");
    Send(ToAndroidEvent_Share);
}
