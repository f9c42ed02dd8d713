// HudMessageBox: the main screen's small message box ("studio/SeedPrompt.csb"): one picture that
// says what was refused (the field is not empty, not enough coins) and a close button. It owns
// the box's nodes and its close handler; the box is only shown and hidden.
#pragma once

#include "game/data/DataTypes.h"
#include "game/ui/SceneBinder.h"

class HudMessageBox {
public:
    // Binds the box's nodes in `file` (already added to the screen, timeline running) and hides it.
    explicit HudMessageBox(SceneBinder& file);

    // Shows the picture of `type` (an unknown type keeps the last one) and plays the box's timeline.
    void Show(MsgType type);
    void Hide();
    void OnCloseBtnClick(engine::Ref* sender);

    engine::Node* getRoot() const { return Root; }
    engine::Sprite* getWord() const { return Word; }
    engine::Node* getExtraButton() const { return ExtraButton; }
    engine::ui::Button* getCloseBtn() const { return CloseBtn; }
    void setCloseBtn(engine::ui::Button* value) { CloseBtn = value; }

private:
    engine::Node* Root;
    engine::Timeline* Timeline;
    engine::ui::Button* CloseBtn;
    engine::Sprite* Word;
    engine::Node* ExtraButton;
};
