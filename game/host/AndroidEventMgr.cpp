/*
 * Routes host messages into the game and packs the game's reports for the host. A message enters
 * through a static function that tests the finished flag before asking for the singleton; a switch
 * then changes state here, posts a custom event or passes the message to the registered delegates.
 * Outgoing calls fetch the current host link each time instead of keeping it. The sign-in flag set
 * by incoming messages decides whether achievement reports leave at all.
 */
#include "game/host/AndroidEventMgr.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cctype>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/HostLink.h"
#include "engine/scene/Director.h"
#include "game/app/CustomEvents.h"
#include "game/app/GameApp.h"
#include "game/data/DataDefine.h"
#include "game/host/FromAndroidEvent.h"
#include "game/host/HostText.h"
#include "game/user/UserDataMgr.h"

namespace {

constexpr std::size_t kGiftCodeLength = 6;
constexpr std::size_t kGiftCodePrefixLength = 2;

std::uint32_t clockSeconds() { return static_cast<std::uint32_t>(engine::Clock::now()); }

void post(const char* event, void* payload = nullptr) {
    engine::Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(event, payload);
}

}  // namespace

bool AndroidEventMgr::init() {
    InitActivityObj();
    m_IsSignIn = false;
    // Counting from the start time, not from 0, is what makes the first advertisement wait; with 0
    // the first check would pass at once.
    m_LastADTime = clockSeconds();
    m_ClickCounter = 0;
    m_HostValue = 0;
    return true;
}

// The qualified name reaches the base class version; without it this function would call itself
// endlessly.
void AndroidEventMgr::OnEvent(int type, std::string text) { NotifierDelegate::OnEvent(type, std::move(text)); }

void AndroidEventMgr::ReceiveHostMessage(int type, const std::string& text) {
    if (s_Finished) {
        engine::log("AndroidEventMgr: the game has finished; host message %d is ignored", type);
        return;
    }
    if (type == FromAndroidEvent_ExitGame) {
        // The bridge is destroyed by Finish, so nothing here may touch it afterwards.
        GetInstance()->OnEvent(type, text);
        // Delegates have heard of the exit by now, while the managers still existed; the engine is
        // told to end last.
        GameApp::Finish();
        engine::Director::getInstance()->end();
        return;
    }
    GetInstance()->HandleHostMessage(type, text);
}

void AndroidEventMgr::HandleHostMessage(int type, const std::string& text) {
    switch (type) {
        case FromAndroidEvent_SignedIn: SetSignInState(true); break;
        case FromAndroidEvent_SignedOut: SetSignInState(false); break;
        case FromAndroidEvent_ResumeGame: engine::Director::getInstance()->resume(); break;
        case FromAndroidEvent_VideoAdsComplete: post(CustomEvents::VideoAdsComplete); break;
        case FromAndroidEvent_AddCoin:
            // The coins are added before the refresh is posted, so listeners that redraw find the
            // new total. A text without digits adds 0.
            UserDataMgr::GetInstance()->AddCoin(HostTextToInt(text));
            post(CustomEvents::RefreshUI);
            break;
        case FromAndroidEvent_Language:
            engine::logInfo("AndroidEventMgr Receive Language: %s", text.c_str());
            m_Language = text;
            break;
        case FromAndroidEvent_HostValue: m_HostValue = HostTextToInt(text); break;
        case FromAndroidEvent_GiftCode: CheckGiftCode(text); break;
        case FromAndroidEvent_LevelUpGiveReward: post(CustomEvents::LevelUpGiveReward); break;
        // Types 0 to 4 land here, as does any number without a case; type 5 has already been dealt
        // with in ReceiveHostMessage.
        default: OnEvent(type, text); break;
    }
}

int AndroidEventMgr::GetNativeEnergyRemainingTime() {
    if (s_Finished) {
        engine::log("AndroidEventMgr: the game has finished; the energy time is 0");
        return 0;
    }
    UserDataMgr* user = UserDataMgr::GetInstance();
    int time = user->getNotice() ? user->GetEnergyRemainingTime() : 0;
    engine::logInfo("time = %d", time);
    return time;
}

void AndroidEventMgr::InitActivityObj() {
    m_HasActivity = engine::HostLink::current().getActivityObj();
    if (!m_HasActivity) engine::log("no mActivity");
}

void AndroidEventMgr::SendMessageToJava(ToAndroidEvent id, const std::string& text) {
    engine::HostLink::current().sendMessageToJava(id, text);
}

void AndroidEventMgr::SetSignInState(bool signedIn) {
    m_IsSignIn = signedIn;
    post(CustomEvents::ChangeSignInState);
}

void AndroidEventMgr::NotifyUnlockAchievement(const std::string& id, bool inc, int value) {
    // A report made while signed out is dropped here, not kept for the next sign-in.
    if (!m_IsSignIn) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("id");
    writer.String(id.c_str(), static_cast<rapidjson::SizeType>(id.size()));
    writer.Key("inc");
    writer.Bool(inc);
    writer.Key("value");
    writer.Int(value);
    writer.EndObject();
    SendMessageToJava(ToAndroidEvent_UnlockAchievement, buffer.GetString());
}

// The times are widened to signed 64 bits before subtracting, since an unsigned difference would
// wrap to a huge number after a clock set back and grant the request. With a last time of 1000, a
// call at 1299 gives 299 and is refused without moving the start; one at 1300 is granted and the
// start becomes 1300. A call at 900 instead gives -100, moves the start to 900 and is refused, so
// the next grant comes at 1200.
bool AndroidEventMgr::CheckInsertAD() {
    std::uint32_t now = clockSeconds();
    // A clock that went backwards counts as no time passed, and the wait starts again from now, so
    // it is never longer than the interval.
    long long elapsed = static_cast<long long>(now) - static_cast<long long>(m_LastADTime);
    if (elapsed < 0) m_LastADTime = now;
    if (elapsed < kInsertADInterval) return false;
    m_LastADTime = now;
    return true;
}

bool AndroidEventMgr::IncrementClickCounter() {
    // The counter stays within 0 to 9: nine calls raise it to 9 and answer false, and the tenth
    // finds 10 > 9, resets it and answers true.
    if (m_ClickCounter + 1 > 9) {
        m_ClickCounter = 0;
        return true;
    }
    ++m_ClickCounter;
    return false;
}

void AndroidEventMgr::OnStatisticsEvent(const std::string& eventId, int value) {
    engine::logInfo("event id = %s", eventId.c_str());
    engine::HostLink::current().onEvent(eventId, value);
}

void AndroidEventMgr::OnRecordEvent(const std::string& eventId, int value) {
    engine::logInfo("event id = %s", eventId.c_str());
    engine::HostLink::current().onRecordEvent(eventId, value);
}

void AndroidEventMgr::OnGuanKaEvent(const std::string& event, const std::string& missionId, const std::string& cause) {
    engine::logInfo("eventString = %s", event.c_str());
    engine::logInfo("missionId = %s", missionId.c_str());
    engine::logInfo("cause = %s", cause.c_str());
    engine::HostLink::current().onGuanKaEvent(event, missionId, cause);
}

std::string AndroidEventMgr::GetChannelID() {
    std::optional<std::string> id = engine::HostLink::current().getMetaData("ChannelID");
    if (!id) {
        engine::log("cant find ChannelID");
        // This is the four-letter word, not an empty text, so callers must compare with "null" to
        // notice a missing channel.
        return "null";
    }
    engine::logInfo("id = %s", id->c_str());
    return *id;
}

int AndroidEventMgr::GetCN_SimServiceType() {
    std::optional<int> type = engine::HostLink::current().getCNSimServiceType();
    if (!type) {
        engine::log("cant find ChannelID");
        return 4;
    }
    return *type;
}

// The length test comes first, so the prefix and the four digits are known to be present. With the
// default rule, digits 1001 pass (above 1000, and 7 times 143), 0994 fails the lower bound
// although it is 7 times 142, and 1002 leaves a remainder of 1.
void AndroidEventMgr::CheckGiftCode(const std::string& code) {
    if (code.size() != kGiftCodeLength) {
        SendMessageToJava(ToAndroidEvent_GiftCodeRefused, "");
        return;
    }
    std::string prefix = code.substr(0, kGiftCodePrefixLength);
    // Letters may be typed in either case. The cast matters because toupper is undefined for
    // negative char values other than EOF.
    for (char& c : prefix) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    int firm = DataDefine::GetInstance()->GetGiftCodeFirmCode(prefix);
    if (firm == eGiftCodeFirm_Unknow) {
        SendMessageToJava(ToAndroidEvent_GiftCodeRefused, "");
        return;
    }
    int number = 0;
    for (std::size_t i = kGiftCodePrefixLength; i < code.size(); ++i) {
        if (code[i] < '0' || code[i] > '9') {
            SendMessageToJava(ToAndroidEvent_GiftCodeRefused, "");
            return;
        }
        // Four digits give at most 9999, so this cannot overflow.
        number = number * 10 + (code[i] - '0');
    }
    if (number <= m_GiftCodeLowerBound || number % m_GiftCodeDivisor != 0) {
        SendMessageToJava(ToAndroidEvent_GiftCodeRefused, "");
        return;
    }
    std::int32_t issuer = firm;
    // The payload is the address of a local variable, so listeners must read it during the
    // dispatch and not keep the pointer.
    post(CustomEvents::GetGiftCodeReward, &issuer);
}

void AndroidEventMgr::setGiftCodeRule(int lowerBound, int divisor) {
    // A divisor of 0 would make the remainder in CheckGiftCode undefined. Testing before either
    // value is stored keeps the old pair together.
    if (divisor < 1) {
        engine::log("AndroidEventMgr: gift-code divisor %d refused, keeping %d", divisor, m_GiftCodeDivisor);
        return;
    }
    m_GiftCodeLowerBound = lowerBound;
    m_GiftCodeDivisor = divisor;
}
