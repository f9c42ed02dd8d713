// AndroidEventMgr: the single place where the game talks to its host application. Outgoing it
// sends numbered messages (ToAndroidEvent) and statistics events through the current
// engine::HostLink; incoming it handles the host's numbered messages (FromAndroidEvent) and hands
// the ones meant for the game scene to its NotifierDelegate registry. It keeps the sign-in flag,
// the interstitial advertisement limit (one per 300 s, the first no earlier than 300 s after
// start), the last language text and number the host sent, and the gift-code validity rule.
//
// Incoming messages enter through `ReceiveHostMessage`, which the JNI entry point and the desktop
// host both call; like every operation here it runs on the main thread, synchronously.
#pragma once

#include <cstdint>
#include <string>

#include "game/app/NotifierDelegate.h"
#include "game/app/Singleton.h"
#include "game/host/ToAndroidEvent.h"

class AndroidEventMgr final : public Singleton<AndroidEventMgr>, public NotifierDelegate {
    friend class Singleton<AndroidEventMgr>;

public:
    // Gift codes are two issuer letters and four digits N; N is valid when N > lower bound and
    // N is a multiple of the divisor. Whoever issues codes must use the same rule.
    static constexpr int kDefaultGiftCodeLowerBound = 1000;
    static constexpr int kDefaultGiftCodeDivisor = 7;
    // Seconds that must pass between two interstitial advertisements.
    static constexpr int kInsertADInterval = 300;

    bool init() override;
    // Hands a host message to everything registered for its type, each with its own copy.
    virtual void OnEvent(int type, std::string text);

    // The one entry for messages from the host: handles `type` as the host's message table says.
    // Type 5 forwards the exit to the game scene, then GameApp::Finish destroys the managers
    // (this one included) and the engine is told to end.
    static void ReceiveHostMessage(int type, const std::string& text);
    // The host's question for the energy notification: the remaining energy seconds while the
    // player allows the notification, else 0.
    static int GetNativeEnergyRemainingTime();
    // Set by GameApp::Finish, cleared when the library is loaded or launched again: once the
    // managers are gone, host calls that still arrive are ignored with a log line (they would
    // build new managers, and a second exit would save again).
    static void SetFinished(bool finished) { s_Finished = finished; }
    static bool IsFinished() { return s_Finished; }

    void InitActivityObj();
    void SendMessageToJava(ToAndroidEvent id, const std::string& text);
    void SetSignInState(bool signedIn);
    // Reports achievement progress, only while signed in.
    void NotifyUnlockAchievement(const std::string& id, bool inc, int value);
    // True at most once per 300 seconds; a true answer starts the next 300 seconds.
    bool CheckInsertAD();
    // True on every tenth call.
    bool IncrementClickCounter();
    void OnStatisticsEvent(const std::string& eventId, int value);
    void OnRecordEvent(const std::string& eventId, int value);
    void OnGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause);
    // The host's sales channel ("null" when the host cannot say).
    std::string GetChannelID();
    int GetCN_SimServiceType();

    // The gift-code check of incoming message 17: refused codes answer the host with message 30,
    // a well-formed valid code posts "GetGiftCodeReward" with its issuer.
    void CheckGiftCode(const std::string& code);
    // A divisor below 1 is refused with a log line and the rule stays as it was.
    void setGiftCodeRule(int lowerBound, int divisor);
    int getGiftCodeLowerBound() const { return m_GiftCodeLowerBound; }
    int getGiftCodeDivisor() const { return m_GiftCodeDivisor; }

    bool getHasActivity() const { return m_HasActivity; }
    bool getIsSignIn() const { return m_IsSignIn; }
    std::uint32_t getLastADTime() const { return m_LastADTime; }
    int getClickCounter() const { return m_ClickCounter; }
    const std::string& getLanguage() const { return m_Language; }
    int getHostValue() const { return m_HostValue; }

private:
    AndroidEventMgr() = default;
    ~AndroidEventMgr() = default;

    void HandleHostMessage(int type, const std::string& text);

    static inline bool s_Finished = false;

    // The host link keeps the activity object itself; this says whether it was found.
    bool m_HasActivity = false;
    bool m_IsSignIn = false;
    std::uint32_t m_LastADTime = 0;
    int m_ClickCounter = 0;
    std::string m_Language;
    int m_HostValue = 0;
    int m_GiftCodeLowerBound = kDefaultGiftCodeLowerBound;
    int m_GiftCodeDivisor = kDefaultGiftCodeDivisor;
};
