// HostTexts: every text the host's dialogs show, in the game's three interface languages
// (0 Traditional Chinese, 1 Simplified Chinese, 2 English). Texts with a printf conversion say
// so in their comment. `forLanguage` reads any other language as English.
#pragma once

#include <string>

struct HostTexts {
    const char* yes;
    const char* no;
    const char* ok;
    const char* cancel;
    const char* close;
    const char* previous;
    const char* next;

    const char* leaveQuestion;
    const char* pausedNotice;

    const char* advertisementTitle;
    const char* advertisementNote;
    const char* advertisementCountdown;  // %d: whole seconds left
    const char* videoTitle;
    const char* videoNote;
    const char* videoCountdown;  // %d: whole seconds left
    const char* shareTaskTitle;
    const char* shareTaskNote;
    const char* shareTaskButton;

    const char* storeTitle;
    const char* storeSandbox;
    const char* storeCoins;  // %d: coins the pack adds
    const char* storePrice;  // %s: the price
    const char* storeBuy;
    const char* storeFail;
    const char* storeFailed;
    const char* storeBought;  // %s: the pack's name
    const char* packSmall;
    const char* packMedium;
    const char* packLarge;
    const char* packChest;
    const char* restoreTitle;
    const char* restoreNothing;
    const char* restoreHistory;  // %d: packs bought on this computer

    const char* signInTitle;
    const char* signInQuestion;  // %s: the local player's name
    const char* signIn;
    const char* signedOut;
    const char* signInFirst;

    const char* achievementsTitle;
    const char* achievementLocked;
    const char* achievementNew;       // %s: the achievement's name
    const char* achievementUnlocked;  // %s: the date
    const char* page;                 // %d / %d: page and pages
    const char* leaderboardTitle;
    const char* leaderboardBest;     // %d: best level
    const char* leaderboardReached;  // %s: the date
    const char* leaderboardEmpty;

    const char* giftTitle;
    const char* giftPrompt;
    const char* giftRedeem;
    const char* giftAccepted;  // %d: coins
    const char* giftRefused;

    const char* shareTitle;
    const char* shareSaved;
    const char* shareOpen;
    const char* shareMissing;
    const char* moreGamesTitle;
    const char* moreGamesNote;

    const char* saveNoticeTitle;
    const char* saveUnreadable;

    const char* energyNoticeTitle;
    const char* energyNoticeBody;

    static const HostTexts& forLanguage(int language);
    // Languages other than 0, 1 and 2 read as English (2).
    static int normalise(int language);
};

// printf into a std::string.
std::string formatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
