// HostDialog: one dialog of the host, drawn like the game's own panels: the screen dimmed, the
// baked panel frame stretched to the dialog's size, the baked ribbon across its top with the
// title, texts in the host's font, pictures from the game's atlases, buttons (HostButton) and at
// most one text field. Positions given to the add functions are offsets from the panel's centre
// in design points (720 x 1280, y up); boxes reported back are in design points.
//
// Input, the same whatever delivers it (mouse, touch, keyboard, a gamepad's D-pad):
// - moveFocus walks the buttons (FocusDirection); the first button added has the focus;
// - press runs the focused button; cancel runs the dialog's cancel action (Esc, the back key);
// - a touch runs the button it began and ended on; touches elsewhere do nothing, and no touch
//   goes past an open dialog;
// - typeText and eraseText edit the text field (UTF-8; control characters are dropped and at
//   most `maxCharacters` characters are kept).
// An action may close the dialog: the dialog stays alive until the action returns.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Color3B.h"
#include "engine/base/Rect.h"
#include "engine/scene/Node.h"
#include "hostui/FocusDirection.h"

class HostButton;
class HostLabel;

class HostDialog : public engine::Node {
public:
    static constexpr float kDesignWidth = 720, kDesignHeight = 1280;
    static constexpr float kPanelWidth = 620;
    // The body text's colour: the brown of the game's messages.
    static const engine::Color3B kTextColour;

    // `kind` names the dialog for its owner (and tests): "store", "gift", ...
    static HostDialog* create(const std::string& kind, const std::string& title, float panelHeight,
                              const std::string& fontFile);

    const std::string& getKind() const { return kind_; }
    const std::string& getTitle() const { return title_; }
    engine::Vec2 getCentre() const { return centre_; }
    float getPanelHeight() const { return panelHeight_; }

    // Null when the font cannot be loaded (the dialog then shows no such text).
    HostLabel* addText(const std::string& text, const engine::Vec2& offset, float size,
                       const engine::Color3B& colour = kTextColour, float wrapWidth = kPanelWidth - 90);
    // A sprite frame of the loaded atlases; null, with a log line, when it is missing.
    engine::Node* addPicture(const std::string& frame, const engine::Vec2& offset, float scale = 1);
    HostButton* addButton(const std::string& caption, const char* frame, const engine::Vec2& offset,
                          const engine::Size& size, std::function<void()> action);
    void addTextField(const engine::Vec2& offset, float width, int maxCharacters);
    void setOnCancel(std::function<void()> action) { onCancel_ = std::move(action); }
    // Called by update with the frame time.
    void setTicker(std::function<void(float)> ticker) { ticker_ = std::move(ticker); }

    // --- input ----------------------------------------------------------------------------
    void moveFocus(FocusDirection direction);
    void press();
    void cancel();
    void touchBegan(const engine::Vec2& at);
    void touchEnded(const engine::Vec2& at);
    void touchCancelled();
    void typeText(const std::string& utf8);
    void eraseText();
    bool hasTextField() const { return field_ != nullptr; }
    const std::string& getFieldText() const { return fieldText_; }

    void update(float dt);

    const std::vector<HostButton*>& getButtons() const { return buttons_; }
    int getFocusIndex() const { return focus_; }
    // The button with this caption, or null.
    HostButton* findButton(const std::string& caption) const;

private:
    bool initDialog(const std::string& kind, const std::string& title, float panelHeight, const std::string& fontFile);
    void setFocusIndex(int index);
    void refreshField();
    int buttonAt(const engine::Vec2& at) const;

    std::string kind_;
    std::string title_;
    std::string fontFile_;
    engine::Vec2 centre_;
    float panelHeight_ = 0;
    std::vector<HostButton*> buttons_;
    int focus_ = -1;
    int pressed_ = -1;
    std::function<void()> onCancel_;
    std::function<void(float)> ticker_;
    HostLabel* field_ = nullptr;
    std::string fieldText_;
    int maxCharacters_ = 0;
    float caretClock_ = 0;
};
