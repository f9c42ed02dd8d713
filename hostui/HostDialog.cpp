/*
 * Builds one dialog out of sprites and labels and turns focus moves, presses, touches and typing
 * into calls of the actions handed to it. create lays down the fixed parts; the add functions then
 * place content around centre_. Buttons are known by their index in buttons_: focus_ and pressed_
 * hold such an index, or -1 for none. Keys and pads go through focus_ and press, touches through
 * pressed_, and both end in the button's activate. update needs the frame time to blink the caret
 * and run the ticker.
 */
#include "hostui/HostDialog.h"

#include <cmath>
#include <limits>

#include "engine/base/Create.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Scale9Sprite.h"
#include "engine/render/Sprite.h"
#include "hostui/HostButton.h"
#include "hostui/HostLabel.h"

using engine::Vec2;

namespace {

constexpr const char* kDimFrame = "dim.png";
constexpr const char* kPanelFrame = "panel_medium.png";
// Taller dialogs stretch the large frame, whose pattern then keeps its shape.
constexpr const char* kLargePanelFrame = "panel_large.png";
constexpr float kTallPanel = 700;
constexpr const char* kRibbonFrame = "host_ribbon.png";
constexpr const char* kFieldFrame = "slot.png";
const engine::Color3B kTitleColour(255, 255, 255);
const engine::Color3B kTitleShadow(120, 50, 20);
constexpr float kTitleSize = 40;
constexpr float kTitleWidth = 350;
constexpr float kFieldTextSize = 44;

// Characters of a UTF-8 text (lead bytes).
int characterCount(const std::string& text) {
    // Continuation bytes have the form 10xxxxxx and are skipped, so the three bytes E9 87 91 count
    // as one character.
    int count = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

}  // namespace

const engine::Color3B HostDialog::kTextColour(91, 58, 41);

HostDialog* HostDialog::create(const std::string& kind, const std::string& title, float panelHeight,
                               const std::string& fontFile) {
    return engine::createWith<HostDialog>(
        [&](HostDialog* dialog) { return dialog->initDialog(kind, title, panelHeight, fontFile); });
}

bool HostDialog::initDialog(const std::string& kind, const std::string& title, float panelHeight,
                            const std::string& fontFile) {
    kind_ = kind;
    title_ = title;
    fontFile_ = fontFile;
    panelHeight_ = panelHeight;
    // (360, 640), set before anything is placed because every position below is worked out from
    // it.
    centre_ = Vec2(kDesignWidth / 2, kDesignHeight / 2);

    if (engine::Scale9Sprite* dim = engine::Scale9Sprite::createWithSpriteFrameName(kDimFrame)) {
        dim->setContentSize(engine::Size(kDesignWidth, kDesignHeight));
        dim->setPosition(centre_);
        addChild(dim);
    }
    // Without the game's art (a missing atlas, logged by the sprite cache) the dialog still
    // works, with its texts and buttons alone.
    if (engine::Scale9Sprite* panel = engine::Scale9Sprite::createWithSpriteFrameName(
            panelHeight > kTallPanel ? kLargePanelFrame : kPanelFrame)) {
        // The width is fixed and only the height varies. The test is strict: 700 still takes the
        // medium frame, 720 the large one.
        panel->setContentSize(engine::Size(kPanelWidth, panelHeight));
        panel->setPosition(centre_);
        addChild(panel);
    }
    if (engine::Sprite* ribbon = engine::Sprite::createWithSpriteFrameName(kRibbonFrame)) {
        // The ribbon's middle sits 6 points under the panel's top edge: for a height of 420, 640 +
        // 210 - 6 = 844.
        ribbon->setPosition(Vec2(centre_.x, centre_.y + panelHeight / 2 - 6));
        addChild(ribbon);
    }
    // A title that cannot be drawn is left out and the dialog still opens. One 500 points wide
    // gets the scale 350 / 500 = 0.7.
    if (HostLabel* label = HostLabel::create(title, fontFile, kTitleSize, kTitleColour, kTitleShadow)) {
        // A long title shrinks to stay on the ribbon's band.
        if (label->getTextWidth() > kTitleWidth) label->setScale(kTitleWidth / label->getTextWidth());
        label->setPosition(Vec2(centre_.x, centre_.y + panelHeight / 2));
        addChild(label);
    }
    return true;
}

HostLabel* HostDialog::addText(const std::string& text, const Vec2& offset, float size, const engine::Color3B& colour,
                               float wrapWidth) {
    // A wrapWidth of 0 keeps the text on one line, since HostLabel wraps only to a positive width.
    HostLabel* label = HostLabel::create(text, fontFile_, size, colour, std::nullopt, wrapWidth);
    if (!label) return nullptr;
    label->setPosition(centre_ + offset);
    addChild(label);
    return label;
}

engine::Node* HostDialog::addPicture(const std::string& frame, const Vec2& offset, float scale) {
    engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(frame);
    if (!picture) return nullptr;
    picture->setPosition(centre_ + offset);
    picture->setScale(scale);
    addChild(picture);
    return picture;
}

HostButton* HostDialog::addButton(const std::string& caption, const char* frame, const Vec2& offset,
                                  const engine::Size& size, std::function<void()> action) {
    const Vec2 mid = centre_ + offset;
    // The box starts at its lower left corner: offset (140, -30) with size 240 x 92 has its middle
    // at (500, 610) and its corner at (380, 564).
    const engine::Rect box(mid.x - size.width / 2, mid.y - size.height / 2, size.width, size.height);
    HostButton* button = HostButton::create(caption, frame, box, fontFile_, std::move(action));
    // A button that failed never enters buttons_, so an index there stands for a button on screen.
    if (!button) {
        engine::log("HostDialog: the button \"%s\" of the %s dialog cannot be drawn", caption.c_str(), kind_.c_str());
        return nullptr;
    }
    addChild(button);
    buttons_.push_back(button);
    if (focus_ < 0) setFocusIndex(0);
    return button;
}

void HostDialog::addTextField(const Vec2& offset, float width, int maxCharacters) {
    if (engine::Scale9Sprite* frame = engine::Scale9Sprite::createWithSpriteFrameName(kFieldFrame)) {
        frame->setContentSize(engine::Size(width, 96));
        frame->setPosition(centre_ + offset);
        addChild(frame);
    }
    maxCharacters_ = maxCharacters;
    // If this fails field_ stays null, hasTextField is false and typing is ignored.
    field_ = HostLabel::create(" ", fontFile_, kFieldTextSize, kTextColour);
    if (!field_) return;
    field_->setPosition(centre_ + offset);
    addChild(field_);
    refreshField();
}

void HostDialog::setFocusIndex(int index) {
    // The old button loses its highlight before the new one gets it, so setting the same index
    // again leaves it highlighted.
    if (focus_ >= 0 && focus_ < static_cast<int>(buttons_.size())) buttons_[focus_]->setFocused(false);
    focus_ = index;
    if (focus_ >= 0 && focus_ < static_cast<int>(buttons_.size())) buttons_[focus_]->setFocused(true);
}

void HostDialog::moveFocus(FocusDirection direction) {
    const int count = static_cast<int>(buttons_.size());
    if (count == 0) return;
    if (focus_ < 0) return setFocusIndex(0);
    if (direction == FocusDirection::Next) return setFocusIndex((focus_ + 1) % count);
    // Adding count first keeps the remainder from going negative: from 0 of 3 buttons, (0 + 3 - 1)
    // % 3 = 2.
    if (direction == FocusDirection::Previous) return setFocusIndex((focus_ + count - 1) % count);
    // The nearest button whose centre lies on that side, distance along the other axis
    // counting double so that a row or column is followed before a diagonal.
    const engine::Rect& from = buttons_[focus_]->getBox();
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < count; ++i) {
        if (i == focus_) continue;
        const engine::Rect& to = buttons_[i]->getBox();
        const float dx = to.getMidX() - from.getMidX(), dy = to.getMidY() - from.getMidY();
        float along = 0, across = 0;
        switch (direction) {
            case FocusDirection::Left: along = -dx, across = dy; break;
            case FocusDirection::Right: along = dx, across = dy; break;
            case FocusDirection::Up: along = dy, across = dx; break;
            case FocusDirection::Down: along = -dy, across = dx; break;
            default: break;
        }
        // Buttons level with this one, within a point, are not on that side. If none qualifies,
        // best stays -1 and the focus does not move.
        if (along <= 1) continue;
        // A button 130 below and 140 to the left scores 130 + 2 * 140 = 410 for Down. On equal
        // scores the one added first wins.
        const float score = along + 2 * std::fabs(across);
        if (score < bestScore) bestScore = score, best = i;
    }
    if (best >= 0) setFocusIndex(best);
}

void HostDialog::press() {
    if (focus_ < 0 || focus_ >= static_cast<int>(buttons_.size())) return;
    // The action may take the dialog out of its parent; this reference keeps buttons_ and the
    // running action from being destroyed during the call.
    engine::RefPtr<HostDialog> keep(this);
    buttons_[focus_]->activate();
}

void HostDialog::cancel() {
    engine::RefPtr<HostDialog> keep(this);
    // With no cancel action set, the dialog stays open.
    if (onCancel_) onCancel_();
}

// Where boxes overlap, the button added first is found; -1 means none was hit.
int HostDialog::buttonAt(const Vec2& at) const {
    for (int i = 0; i < static_cast<int>(buttons_.size()); ++i)
        if (buttons_[i]->getBox().containsPoint(at)) return i;
    return -1;
}

void HostDialog::touchBegan(const Vec2& at) {
    // Releases a press whose end never came, so two buttons cannot look pressed at once.
    touchCancelled();
    pressed_ = buttonAt(at);
    if (pressed_ >= 0) buttons_[pressed_]->setPressed(true);
}

void HostDialog::touchEnded(const Vec2& at) {
    // Copied first, because touchCancelled resets pressed_ to -1.
    const int pressed = pressed_;
    touchCancelled();
    if (pressed < 0 || buttonAt(at) != pressed) return;
    engine::RefPtr<HostDialog> keep(this);
    // Focus follows the touch, so later key moves start from this button.
    setFocusIndex(pressed);
    buttons_[pressed]->activate();
}

void HostDialog::touchCancelled() {
    if (pressed_ >= 0 && pressed_ < static_cast<int>(buttons_.size())) buttons_[pressed_]->setPressed(false);
    pressed_ = -1;
}

void HostDialog::typeText(const std::string& utf8) {
    if (!field_) return;
    for (std::size_t i = 0; i < utf8.size();) {
        const unsigned char lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte tells the character's length: 0xE5 >> 4 is 14, so three bytes. A stray
        // continuation byte is taken alone.
        const std::size_t length = lead < 0x80         ? 1
                                   : (lead >> 5) == 6  ? 2
                                   : (lead >> 4) == 14 ? 3
                                   : (lead >> 3) == 30 ? 4
                                                       : 1;
        // substr stops at the end of the text, so a sequence cut short yields the bytes that are
        // left.
        const std::string character = utf8.substr(i, length);
        i += length;
        if (lead < 0x20 || lead == 0x7F) continue;
        // The limit counts characters, not bytes; the rest of the input is dropped.
        if (characterCount(fieldText_) >= maxCharacters_) break;
        fieldText_ += character;
    }
    refreshField();
}

void HostDialog::eraseText() {
    if (!field_ || fieldText_.empty()) return;
    // Steps back to the last character's lead byte: for 61 E9 87 91, end goes from 3 to 1 and only
    // "a" remains.
    std::size_t end = fieldText_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(fieldText_[end]) & 0xC0) == 0x80) --end;
    fieldText_.erase(end);
    refreshField();
}

void HostDialog::refreshField() {
    if (!field_) return;
    // A caret that blinks once a second.
    const bool caret = std::fmod(caretClock_, 1.0f) < 0.6f;
    // The caret shows for the first 0.6 of each second. It is drawn only, never part of
    // fieldText_.
    field_->setString(fieldText_ + (caret ? "|" : " "));
}

void HostDialog::update(float dt) {
    caretClock_ += dt;
    refreshField();
    // The ticker may close this dialog, which must outlive the call.
    engine::RefPtr<HostDialog> keep(this);
    if (ticker_) ticker_(dt);
}

// Compares the caption as shown, so the text to look for depends on the language.
HostButton* HostDialog::findButton(const std::string& caption) const {
    for (HostButton* button : buttons_)
        if (button->getCaption() == caption) return button;
    return nullptr;
}
