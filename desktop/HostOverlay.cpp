/*
 * Builds three hidden panels under one root node; afterwards it only toggles their visibility and
 * swaps their texts. The constructor creates the boxes and labels, fills in the texts and last
 * raises the whole tree. Language and countdown changes meet in refreshTexts, which works from the
 * stored language and seconds. The panels are independent: showing one does not hide another. The
 * raw node pointers rely on root_ to keep the tree alive.
 */
#include "desktop/HostOverlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/base/Log.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/Label.h"
#include "engine/scene/LayerColor.h"

using engine::Color3B;
using engine::Color4B;
using engine::Label;
using engine::LayerColor;
using engine::Node;
using engine::Rect;
using engine::Vec2;

namespace {

// One language's texts. The notice is held as three separate lines, each with a label of its own,
// so a translation has to be split to fit them.
struct OverlayTexts {
    const char* question;
    const char* yes;
    const char* no;
    const char* adTitle;
    const char* adNote;
    const char* adCountdown;  // printf format with the whole seconds left
    const char* saveNotice[3];
    const char* ok;
};
// Indexed directly by the language number, so the rows must stay in the order 0, 1, 2.
constexpr OverlayTexts kTexts[] = {
    {"要離開遊戲嗎？", "是", "否", "廣告", "（此處為廣告的示意畫面）", "%d 秒後回到遊戲",
     {"無法讀取你的存檔。", "存檔已原樣保留，", "本次遊戲不會存檔。"}, "確定"},
    {"要离开游戏吗？", "是", "否", "广告", "（此处为广告的示意画面）", "%d 秒后回到游戏",
     {"无法读取你的存档。", "存档已原样保留，", "本次游戏不会存档。"}, "确定"},
    {"Leave the game?", "Yes", "No", "Advertisement", "(a stand-in for a real advertisement)",
     "Back to the game in %d s",
     {"Your save file cannot be read.", "It is kept as it is, and this", "session will not save."}, "OK"},
};

// Design-area layout.
constexpr float kWidth = 720, kHeight = 1280;
// Boxes are x, y, width, height. The two buttons span y 500 to 596 within the panel's 470 to 790,
// clear of the question at 790 - 90 = 700.
constexpr Rect kPanel{100, 470, 520, 320};
constexpr Rect kYes{130, 500, 210, 96};
constexpr Rect kNo{380, 500, 210, 96};
constexpr Rect kAdCard{60, 240, 600, 800};
constexpr Rect kNoticePanel{60, 440, 600, 400};
constexpr Rect kNoticeOk{255, 470, 210, 96};

LayerColor* addBox(Node* parent, const Color4B& color, const Rect& box) {
    LayerColor* layer = LayerColor::create(color, box.size.width, box.size.height);
    layer->setPosition(box.origin);
    parent->addChild(layer);
    return layer;
}

// Sets the value on each descendant in turn. A node attached after this has run is not reached, so
// the tree must be complete first.
void raise(Node* node) {
    node->setGlobalZOrder(HostOverlay::kGlobalZOrder);
    for (Node* child : node->getChildren()) raise(child);
}

}  // namespace

HostOverlay::HostOverlay(const std::string& fontFile) : fontFile_(fontFile), root_(Node::create()) {
    confirmation_ = Node::create();
    root_->addChild(confirmation_);
    addBox(confirmation_, Color4B(0, 0, 0, 150), Rect(0, 0, kWidth, kHeight));
    addBox(confirmation_, Color4B(255, 255, 255, 255), kPanel);
    // Inset by 6 points on each side, so the white box added before it shows as a frame: 520 x 320
    // becomes 508 x 308 at (106, 476).
    addBox(confirmation_, Color4B(52, 42, 104, 255),
           Rect(kPanel.origin.x + 6, kPanel.origin.y + 6, kPanel.size.width - 12, kPanel.size.height - 12));
    yes_ = addBox(confirmation_, Color4B(86, 196, 120, 255), kYes);
    no_ = addBox(confirmation_, Color4B(226, 96, 96, 255), kNo);
    question_ = addLabel(confirmation_, 46, Vec2(kPanel.getMidX(), kPanel.getMaxY() - 90));
    yesLabel_ = addLabel(confirmation_, 40, Vec2(kYes.getMidX(), kYes.getMidY()));
    noLabel_ = addLabel(confirmation_, 40, Vec2(kNo.getMidX(), kNo.getMidY()));
    confirmation_->setVisible(false);

    saveNotice_ = Node::create();
    root_->addChild(saveNotice_);
    addBox(saveNotice_, Color4B(0, 0, 0, 150), Rect(0, 0, kWidth, kHeight));
    addBox(saveNotice_, Color4B(255, 255, 255, 255), kNoticePanel);
    addBox(saveNotice_, Color4B(52, 42, 104, 255),
           Rect(kNoticePanel.origin.x + 6, kNoticePanel.origin.y + 6, kNoticePanel.size.width - 12,
                kNoticePanel.size.height - 12));
    saveNoticeOk_ = addBox(saveNotice_, Color4B(86, 196, 120, 255), kNoticeOk);
    // The lines lie 58 points apart, at y 770, 712 and 654.
    for (int i = 0; i < 3; ++i)
        saveNoticeLines_[i] = addLabel(saveNotice_, 34, Vec2(kNoticePanel.getMidX(), kNoticePanel.getMaxY() - 70 - 58 * i));
    saveNoticeOkLabel_ = addLabel(saveNotice_, 40, Vec2(kNoticeOk.getMidX(), kNoticeOk.getMidY()));
    saveNotice_->setVisible(false);

    advertisement_ = Node::create();
    root_->addChild(advertisement_);
    addBox(advertisement_, Color4B(255, 196, 64, 255), Rect(0, 0, kWidth, kHeight));
    addBox(advertisement_, Color4B(255, 250, 236, 255), kAdCard);
    // A band 160 points high along the card's edge, y 880 to 1040; the title at 1040 - 80 = 960 is
    // halfway across it.
    addBox(advertisement_, Color4B(236, 84, 120, 255),
           Rect(kAdCard.origin.x, kAdCard.getMaxY() - 160, kAdCard.size.width, 160));
    adTitle_ = addLabel(advertisement_, 72, Vec2(kAdCard.getMidX(), kAdCard.getMaxY() - 80));
    adNote_ = addLabel(advertisement_, 30, Vec2(kAdCard.getMidX(), kAdCard.getMidY() + 60));
    adCountdown_ = addLabel(advertisement_, 44, Vec2(kAdCard.getMidX(), kAdCard.getMinY() + 120));
    // Labels are null when the font could not be loaded, so each direct use needs this test.
    if (adNote_) adNote_->setColor(Color3B(90, 70, 60));
    if (adCountdown_) adCountdown_->setColor(Color3B(52, 42, 104));
    advertisement_->setVisible(false);

    // Until this call the labels hold only a blank. It also gives countdownText_ its first value,
    // with 0 seconds.
    refreshTexts();
    raise(root_.get());
}

HostOverlay::~HostOverlay() = default;

// Returns null when the font cannot be loaded, and the caller stores that null. fontMissing_
// limits the log to one line although the constructor asks for ten labels.
Label* HostOverlay::addLabel(Node* parent, float size, const Vec2& position) {
    Label* label = Label::createWithTTF(" ", fontFile_, size);
    if (!label) {
        if (!fontMissing_)
            engine::log("HostOverlay: cannot load the font '%s'; the host's dialogs show no text", fontFile_.c_str());
        fontMissing_ = true;
        return nullptr;
    }
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

void HostOverlay::setLanguage(int language) {
    // The number indexes kTexts, so anything outside 0 to 2 becomes 2 before it is stored.
    language_ = language >= 0 && language <= 2 ? language : 2;
    refreshTexts();
}

void HostOverlay::refreshTexts() {
    const OverlayTexts& texts = kTexts[language_];
    char countdown[128];
    std::snprintf(countdown, sizeof countdown, texts.adCountdown, secondsLeft_);
    // Stored apart from the label, so the countdown can be read back even when no font was loaded.
    countdownText_ = countdown;
    auto set = [](Label* label, const std::string& text) {
        // Skips missing labels and unchanged texts, so a countdown step sets only the countdown
        // label.
        if (label && label->getString() != text) label->setString(text);
    };
    set(question_, texts.question);
    set(yesLabel_, texts.yes);
    set(noLabel_, texts.no);
    set(adTitle_, texts.adTitle);
    set(adNote_, texts.adNote);
    set(adCountdown_, countdownText_);
    for (int i = 0; i < 3; ++i) set(saveNoticeLines_[i], texts.saveNotice[i]);
    set(saveNoticeOkLabel_, texts.ok);
}

void HostOverlay::setConfirmationShown(bool shown) { confirmation_->setVisible(shown); }
bool HostOverlay::isConfirmationShown() const { return confirmation_->isVisible(); }
// A bounding box is relative to the parent node, so this gives design points as long as neither
// the panel nor root_ is moved or scaled.
Rect HostOverlay::getYesBox() const { return yes_->getBoundingBox(); }
Rect HostOverlay::getNoBox() const { return no_->getBoundingBox(); }

void HostOverlay::setSaveNoticeShown(bool shown) { saveNotice_->setVisible(shown); }
bool HostOverlay::isSaveNoticeShown() const { return saveNotice_->isVisible(); }
Rect HostOverlay::getSaveNoticeOkBox() const { return saveNoticeOk_->getBoundingBox(); }

void HostOverlay::setAdvertisementShown(bool shown) { advertisement_->setVisible(shown); }
bool HostOverlay::isAdvertisementShown() const { return advertisement_->isVisible(); }

void HostOverlay::setAdvertisementSecondsLeft(float seconds) {
    // 4.2 shows as 5 and 0.3 still as 1; negative times are raised to 0 first.
    int whole = static_cast<int>(std::ceil(std::max(seconds, 0.0f)));
    // Repeated calls within the same whole second end here, without formatting the text again.
    if (whole == secondsLeft_ && !countdownText_.empty()) return;
    secondsLeft_ = whole;
    refreshTexts();
}
