// HostOverlay: what the desktop host draws over the game, in design points (720 x 1280): the
// "leave the game?" confirmation (a dimmed screen, a panel with the question and Yes / No
// buttons) and the stand-in for the host's interstitial advertisement (a full-screen card with
// a countdown) and a notice that the save file could not be read (a panel with the explanation
// and an OK button). All start hidden. The overlay is a node tree of its own, not part of any
// scene: the host's draw hook visits it after the running scene, and every node in it carries a
// global z-order above anything the game uses, so it is always on top. Texts follow the
// interface language (0 Traditional Chinese, 1 Simplified Chinese, 2 English); a font that
// cannot be loaded leaves the overlay without text, with one log line.
#pragma once

#include <string>

#include "engine/base/Rect.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class LayerColor;
}  // namespace engine

class HostOverlay {
public:
    static constexpr float kGlobalZOrder = 1.0e6f;

    explicit HostOverlay(const std::string& fontFile);
    ~HostOverlay();
    HostOverlay(const HostOverlay&) = delete;
    HostOverlay& operator=(const HostOverlay&) = delete;

    engine::Node* getRoot() const { return root_.get(); }
    // Languages other than 0, 1 and 2 read as English.
    void setLanguage(int language);
    int getLanguage() const { return language_; }

    void setConfirmationShown(bool shown);
    bool isConfirmationShown() const;
    // The buttons' boxes in design points.
    engine::Rect getYesBox() const;
    engine::Rect getNoBox() const;

    void setSaveNoticeShown(bool shown);
    bool isSaveNoticeShown() const;
    engine::Rect getSaveNoticeOkBox() const;

    void setAdvertisementShown(bool shown);
    bool isAdvertisementShown() const;
    // Shows the whole seconds left, rounded up.
    void setAdvertisementSecondsLeft(float seconds);
    const std::string& getAdvertisementCountdown() const { return countdownText_; }

private:
    engine::Label* addLabel(engine::Node* parent, float size, const engine::Vec2& position);
    void refreshTexts();

    std::string fontFile_;
    bool fontMissing_ = false;
    int language_ = 2;
    int secondsLeft_ = 0;
    std::string countdownText_;
    engine::RefPtr<engine::Node> root_;
    engine::Node* confirmation_ = nullptr;
    engine::LayerColor* yes_ = nullptr;
    engine::LayerColor* no_ = nullptr;
    engine::Label* question_ = nullptr;
    engine::Label* yesLabel_ = nullptr;
    engine::Label* noLabel_ = nullptr;
    engine::Node* saveNotice_ = nullptr;
    engine::LayerColor* saveNoticeOk_ = nullptr;
    engine::Label* saveNoticeLines_[3] = {};
    engine::Label* saveNoticeOkLabel_ = nullptr;
    engine::Node* advertisement_ = nullptr;
    engine::Label* adTitle_ = nullptr;
    engine::Label* adNote_ = nullptr;
    engine::Label* adCountdown_ = nullptr;
};
