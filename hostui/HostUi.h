// HostUi: the host application's side of the game, shared by every platform's host. It answers
// the library's outgoing messages with dialogs drawn over the game (HostDialog) and with the
// library messages a phone's host would send back (through HostServices::deliver):
//   0  store: the pack's name, coins and price; Buy records the purchase in the ledger and
//      answers 0 with the host's purchase JSON, "Fail the payment" answers 1, Cancel 2;
//   1  the "leave the game?" confirmation; Yes answers 5;
//   8, 9  sign-in with the local player profile (answers 7) and sign-out (answers 8);
//   10, 11, 12  the achievements list, the level leaderboard (a sign-in prompt while signed out);
//   13, 14  achievement and score reports, kept in the AchievementStore (a new achievement is
//      announced by a banner at the top for a few seconds);
//   17  the stand-in interstitial advertisement, then 9;
//   21  the dialogs follow the chosen language;
//   22  restore purchases: what the ledger holds (coin packs are consumed: nothing to restore);
//   23  share: the screenshot's path, with a button that opens it where the platform can;
//   24, 31-34  the level-up tasks (watch a video advertisement, share the game), then 18;
//   27  more games: a notice;  28  gift-code entry, sent as 17, its answer (29, 30) shown;
// every other id is logged. start() signs a player in again who was signed in when the game
// last ran (7), as phone hosts do once the game is up.
//
// A dialog asked for while the game is still loading the pictures dialogs are drawn with opens
// once they are in (or the loading is over without them), on the next update.
// Dialogs stack: the newest takes every touch and key until it closes. The overlay root holds
// them; the platform draws it over the running scene every frame, also while the game is paused
// or stopped, and its global z-order keeps it above the game. The pause notice ("Paused — click
// to go on") shows while the platform reports the window in the background.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/base/Vec2.h"
#include "engine/scene/Node.h"
#include "hostui/AchievementStore.h"
#include "hostui/FocusDirection.h"
#include "hostui/PurchaseLedger.h"

class HostDialog;
class HostServices;

class HostUi {
public:
    static constexpr float kGlobalZOrder = 1.0e6f;
    static constexpr float kAdvertisementSeconds = 2.0f;
    static constexpr float kVideoSeconds = 3.0f;

    HostUi(HostServices& services, std::string fontFile);
    ~HostUi();
    HostUi(const HostUi&) = delete;
    HostUi& operator=(const HostUi&) = delete;

    engine::Node* getRoot() const { return root_.get(); }
    void setLanguage(int language);
    int getLanguage() const { return language_; }

    // An outgoing message of the library.
    void handleMessage(int id, const std::string& text);
    // Once the game is up: signs the remembered player in again.
    void start();

    // --- input for the newest dialog (ignored while none is open) ------------------------------
    bool isOpen() const { return !dialogs_.empty(); }
    HostDialog* getTop() const;
    void moveFocus(FocusDirection direction);
    void press();
    void cancel();
    void typeText(const std::string& utf8);
    void eraseText();
    void touchBegan(const engine::Vec2& at);
    void touchEnded(const engine::Vec2& at);
    void touchCancelled();

    // Advances timed dialogs by `dt` seconds of frame time.
    void update(float dt);

    // The window went to the background (true) or came back.
    void setBackground(bool background);
    bool isPausedNoticeShown() const;
    // The banner that tells of a newly earned achievement, while it shows (it takes no input).
    bool isAchievementBannerShown() const { return banner_ != nullptr; }

    void openLeaveConfirmation();
    // Tells the player that the save file could not be read (OK, Enter or Esc closes it).
    void showSaveUnreadable();
    // Closes every dialog of that kind.
    void close(const std::string& kind);

    const PurchaseLedger& getLedger() const { return ledger_; }
    const AchievementStore& getAchievements() const { return achievements_; }

private:
    // True, after queueing `later`, while the dialogs' pictures are still being loaded.
    bool waitForArt(std::function<void()> later);
    HostDialog* open(const std::string& kind, const std::string& title, float panelHeight);
    void closeDialog(HostDialog* dialog);
    void showNotice(const std::string& kind, const std::string& title, const std::string& body);
    void openStore(const std::string& request);
    // `reason`, when given, says why sign-in is asked for.
    void openSignIn(const char* reason = nullptr);
    void signOut();
    void openAchievements(int page);
    void openLeaderboard();
    void openTimedAdvertisement(const std::string& kind, const std::string& title, const std::string& note,
                                const char* countdown, float seconds, int answer);
    void openLevelUpTask(int id);
    void openGiftEntry();
    void showGiftAnswer(bool accepted);
    void openShare();
    void recordAchievement(const std::string& request);
    void recordScore(const std::string& request);
    void showAchievementBanner(const std::string& id);
    std::string date(std::time_t time) const;

    HostServices& services_;
    std::string fontFile_;
    int language_ = 2;
    engine::RefPtr<engine::Node> root_;
    std::vector<HostDialog*> dialogs_;  // oldest first; children of root_
    engine::Node* pausedNotice_ = nullptr;
    engine::Node* banner_ = nullptr;
    float bannerLeft_ = 0;
    PurchaseLedger ledger_;
    AchievementStore achievements_;
    bool giftPending_ = false;
    std::vector<std::function<void()>> waitingForArt_;
};
