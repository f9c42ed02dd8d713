// HostBridge: the host application's part that every platform's host shares. It is the current
// engine::HostLink while attached; the game's outgoing messages go to the host dialogs (HostUi),
// which it serves (HostServices): its records are files in the writable directory, written
// atomically, and the share screenshot is written there too. "ChannelID" answers the channel it
// was given (default "NoSDK", the channel whose packs the sandbox store sells). What only a
// platform can do (show a file to the player, name the local player, keep the chosen language)
// is left to the platform's host, which derives from it (DesktopHost, WebHost).
//
// Input: while a host dialog is open it takes every touch and the back key before the game
// sees them (its listeners come back at the next update when the game has removed every
// listener, as it does when it changes scenes), and the keys the program hands it with
// requestKey / requestText (Tab and arrows move the focus, Enter and Space press, Esc and
// Backspace cancel, Backspace erases in a text field, typed and pasted text fills it).
//
// Messages to the library (the language at start, pause and resume when the window loses and
// regains the screen, the dialogs' answers) are queued and handed to the one incoming-message
// function by update(), between frames, on the main thread, in the order they were queued. Once
// 5 has been delivered the library has finished: nothing more is delivered, later messages are
// dropped with a log line, and outgoing messages that still arrive are ignored. `post`,
// `requestKey`, `requestText` and `isModal` are safe from any thread; everything else is called
// on the main thread.
#pragma once

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/HostLink.h"
#include "hostui/EnergyWatch.h"
#include "hostui/HostServices.h"
#include "hostui/HostUi.h"

namespace engine {
class Renderer;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace engine

class HostBridge : public engine::HostLink, public HostServices {
public:
    using Deliver = std::function<void(int type, const std::string& text)>;

    // Library message types the host sends itself.
    static constexpr int kPause = 3, kResume = 4, kExitGame = 5, kLanguage = 13;
    static constexpr int kLanguageChosen = 21;

    enum class Key { Next, Previous, Up, Down, Left, Right, Press, Cancel, Erase };

    HostBridge(Deliver deliver, const std::string& fontFile, std::string channel = "NoSDK");
    ~HostBridge() override;
    HostBridge(const HostBridge&) = delete;
    HostBridge& operator=(const HostBridge&) = delete;

    // Becomes the current host link and puts its touch and key listeners on the Director's
    // dispatcher (ahead of every listener of the game); detach undoes both.
    void attach();
    void detach();

    // Queues a message for the library.
    void post(int type, std::string text = "");
    // The energy notification: how the host asks the game for the seconds of energy left (the
    // game's answer to the host's question), and how it shows a notification. While the window
    // is in the background and the game has not finished, the host asks, and notifies once when
    // the energy has run out (EnergyWatch). Without them nothing is asked or shown.
    using EnergyQuery = std::function<int()>;
    using Notifier = std::function<void(const std::string& summary, const std::string& body)>;
    void setEnergyNotification(EnergyQuery query, Notifier notifier);
    // The interface language at start: queues message 13 and sets the dialogs' language.
    void sendLanguage(int language);
    // Once the game runs: a player who was signed in is signed in again.
    void startGame() { ui_.start(); }
    void onWindowPaused();
    void onWindowResumed();
    void onWindowCloseRequested() { openConfirmation(); }
    // Keys and text for the open dialog; taken in update.
    void requestKey(Key key);
    void requestText(std::string text);
    // Whether a host dialog is open (as of the last update), so its keys are the host's.
    bool isModal() const { return modal_; }
    // Whether the open dialog has a text field.
    bool wantsText() const { return wantsText_; }

    // Between frames: puts back listeners the game removed, takes the keys asked for, advances
    // the timed dialogs by `dt` seconds, then delivers what is queued.
    void update(float dt);

    void openConfirmation();
    bool isConfirming() const;
    void showSaveNotice() { ui_.showSaveUnreadable(); }
    bool isShowingSaveNotice() const;
    bool isShowingAdvertisement() const;
    bool hasFinished() const { return finished_; }
    HostUi& getUi() { return ui_; }
    engine::Node* getOverlayRoot() const { return ui_.getRoot(); }
    // Makes the Director draw each frame on `renderer` as the running scene with the overlay on
    // top (replacing the runner's hook, which draws the scene alone).
    void installDrawHook(engine::Renderer* renderer);
    // Draws the running scene and the overlay once more: while the game's animation is stopped
    // (the window in the background) the Director draws nothing, but the host's dialogs stay.
    void drawWhileStopped();

    // engine::HostLink
    bool getActivityObj() override { return true; }
    bool sendMessageToJava(int id, const std::string& text) override;
    bool onEvent(const std::string& eventId, int value) override;
    bool onRecordEvent(const std::string& eventId, int value) override;
    bool onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) override;
    std::optional<std::string> getMetaData(const std::string& key) override;
    // No mobile network service to report.
    std::optional<int> getCNSimServiceType() override { return std::nullopt; }

    // HostServices
    void deliver(int type, const std::string& text) override { post(type, text); }
    std::optional<std::string> readRecord(const std::string& name, bool& readable) override;
    bool writeRecord(const std::string& name, const std::string& content) override;
    std::string screenshotPath() override;
    bool fileExists(const std::string& path) override;
    // canOpenFiles, openFile and playerName are the platform's.

protected:
    // The player chose the interface language `text` (message 21): the platform keeps it for
    // the next start.
    virtual void rememberLanguage(const std::string& text) = 0;

private:
    void addListeners();
    void runKey(Key key);

    Deliver deliver_;
    std::string channel_;
    HostUi ui_;
    bool finished_ = false;
    bool attached_ = false;
    std::atomic<bool> modal_{false};
    std::atomic<bool> wantsText_{false};
    engine::Renderer* renderer_ = nullptr;
    EnergyQuery energyQuery_;
    Notifier notifier_;
    EnergyWatch energy_;

    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;
    std::vector<std::function<void()>> input_;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
};
