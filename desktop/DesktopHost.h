// DesktopHost: the host application's part, played on a PC. It is the current engine::HostLink
// while attached and answers the library's outgoing messages:
//   1  (back key released)          opens the "leave the game?" confirmation;
//   17 (interstitial advertisement) shows the stand-in advertisement for two seconds of frame
//      time, then sends the library message 9 (resume the game);
//   21 (language chosen)            the host's own dialogs follow the new language, and the
//      choice is remembered for the next start (LanguageMemory);
//   every other id                  is written to the log with its text.
// showSaveNotice tells the player that the save file could not be read (OK, Enter or Esc closes
// it). Closing the window opens the same confirmation; its Yes (click, or Enter) sends the library
// message 5 (leave the game), its No (click, or Esc) closes it. While the confirmation or the
// advertisement shows, it takes every touch and the back key before the game sees them (its
// listeners come back at the next update when the game has removed every listener, as it does
// when it changes scenes).
//
// Messages to the library (the language at start, pause and resume when the window loses and
// regains the screen, 9, 5) are queued and handed to the one incoming-message function by
// update(), between frames, on the main thread, in the order they were queued. Once 5 has been
// delivered the library has finished: nothing more is delivered, and later messages are dropped
// with a log line. `post` and `requestEnter` are safe from any thread; everything else is called
// on the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/platform/HostLink.h"
#include "desktop/HostOverlay.h"

namespace engine {
class Renderer;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
}  // namespace engine

class DesktopHost final : public engine::HostLink {
public:
    using Deliver = std::function<void(int type, const std::string& text)>;

    static constexpr float kAdvertisementSeconds = 2.0f;
    // Library message types the host sends.
    static constexpr int kPause = 3, kResume = 4, kExitGame = 5, kResumeGame = 9, kLanguage = 13;
    // Outgoing ids the host acts on.
    static constexpr int kBackKey = 1, kShowAdvertisement = 17, kLanguageChosen = 21;

    DesktopHost(Deliver deliver, const std::string& fontFile);
    ~DesktopHost() override;
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Becomes the current host link and puts its touch and key listeners on the Director's
    // dispatcher (ahead of every listener of the game); detach undoes both.
    void attach();
    void detach();

    // Queues a message for the library.
    void post(int type, std::string text = "");
    // The interface language at start: queues message 13 and sets the dialogs' language.
    void sendLanguage(int language);
    void onWindowPaused() { post(kPause); }
    void onWindowResumed() { post(kResume); }
    void onWindowCloseRequested() { openConfirmation(); }
    // The Enter key: confirms the open confirmation (queued; takes effect in update).
    void requestEnter();

    // Between frames: puts back listeners the game removed, advances the stand-in advertisement
    // by `dt` seconds, then delivers what is queued.
    void update(float dt);

    void openConfirmation();
    // Closes the confirmation; `leave` queues message 5.
    void answer(bool leave);
    bool isConfirming() const { return overlay_.isConfirmationShown(); }
    void showSaveNotice() { overlay_.setSaveNoticeShown(true); }
    bool isShowingSaveNotice() const { return overlay_.isSaveNoticeShown(); }
    bool isShowingAdvertisement() const { return overlay_.isAdvertisementShown(); }
    bool hasFinished() const { return finished_; }
    const HostOverlay& getOverlay() const { return overlay_; }
    engine::Node* getOverlayRoot() const { return overlay_.getRoot(); }
    // Makes the Director draw each frame on `renderer` as the running scene with the overlay on
    // top (replacing the runner's hook, which draws the scene alone).
    void installDrawHook(engine::Renderer* renderer);

    // engine::HostLink
    bool getActivityObj() override { return true; }
    bool sendMessageToJava(int id, const std::string& text) override;
    bool onEvent(const std::string& eventId, int value) override;
    bool onRecordEvent(const std::string& eventId, int value) override;
    bool onGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) override;
    // "ChannelID" is "NoSDK" (no store on a PC); other keys read as "".
    std::optional<std::string> getMetaData(const std::string& key) override;
    // A PC has no mobile network service to report.
    std::optional<int> getCNSimServiceType() override { return std::nullopt; }

private:
    void addListeners();
    void showAdvertisement();

    Deliver deliver_;
    HostOverlay overlay_;
    float advertisementLeft_ = 0;
    bool finished_ = false;
    bool attached_ = false;

    std::mutex mutex_;
    std::vector<std::function<void()>> queue_;

    engine::RefPtr<engine::EventListenerTouchOneByOne> touchListener_;
    engine::RefPtr<engine::EventListenerKeyboard> keyListener_;
    // The button a claimed touch began on, which its end must hit too.
    int pressedButton_ = 0;
};
