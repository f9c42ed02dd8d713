/*
 * One box is loaded once and then only toggled: Show picks picture and extra button by the message
 * type's numeric value, then restarts the animation from its first frame.
 */
#include "game/scene/HudMessageBox.h"

#include <iterator>

#include "engine/render/Sprite.h"
#include "game/audio/PersonalAudioEngine.h"

namespace {

// The box's picture and whether its extra button shows, by MsgType.
struct MsgLook {
    const char* wordFrame;
    bool showButton;
};
// The order must follow the numeric values of MsgType, since Show uses the value as the index.
constexpr MsgLook kMsgLooks[] = {
    {"word_08.png", true},   // 0: the field is not empty, nothing to seed
    {"word_15.png", false},  // 1: not enough coins
};

}  // namespace

HudMessageBox::HudMessageBox(SceneBinder& file)
    : Root(file.getRoot()),
      Timeline(file.getTimeline()),
      CloseBtn(file.BindClick(file.getRoot(), "CloseBtn", this, &HudMessageBox::OnCloseBtnClick)),
      Word(file.Find<engine::Sprite>("word_08")),
      ExtraButton(file.Find("button_01")) {
    Root->setVisible(false);
}

void HudMessageBox::Show(MsgType type) {
    const int index = static_cast<int>(type);
    // With two entries, -1 or 2 is skipped; if nothing was shown before, the box keeps what its
    // scene file set.
    if (index >= 0 && index < static_cast<int>(std::size(kMsgLooks))) {
        const MsgLook& look = kMsgLooks[index];
        Word->setSpriteFrame(look.wordFrame);
        ExtraButton->setVisible(look.showButton);
    }
    Root->setVisible(true);
    Timeline->gotoFrameAndPlay(0, false);
}

void HudMessageBox::Hide() { Root->setVisible(false); }

void HudMessageBox::OnCloseBtnClick(engine::Ref*) {
    PlaySound(SoundId::Cancel);
    if (Root->isVisible()) Hide();
}
