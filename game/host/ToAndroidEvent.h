// ToAndroidEvent: the ids of the numbered messages the library sends to its host, each with a
// text (empty unless noted). Ids not listed are never sent.
#pragma once

enum ToAndroidEvent : int {
    ToAndroidEvent_Pay = 0,      // start a purchase; text: the purchase JSON
    ToAndroidEvent_BackKey = 1,  // the back key was released; the host decides
    ToAndroidEvent_SignIn = 8,   // sign in to the achievements service
    ToAndroidEvent_SignOut = 9,
    ToAndroidEvent_ShowAchievements = 10,
    ToAndroidEvent_ShowLeaderboards = 11,
    ToAndroidEvent_NeedSignIn = 12,         // achievements or leaderboards asked for while signed out
    ToAndroidEvent_UnlockAchievement = 13,  // text: {"id":..,"inc":..,"value":..}
    ToAndroidEvent_SubmitScore = 14,        // text: {"id":..,"score":..}
    ToAndroidEvent_NewPlayer = 15,
    ToAndroidEvent_GetNewAlien = 16,
    ToAndroidEvent_InsertAD = 17,        // sent with the engine paused; incoming 9 resumes it
    ToAndroidEvent_ChooseLanguage = 21,  // text: the eLangeage value in decimal
    ToAndroidEvent_RestorePurchases = 22,
    ToAndroidEvent_Share = 23,
    ToAndroidEvent_LevelUpRewardType2 = 24,
    ToAndroidEvent_MoreGames = 27,
    ToAndroidEvent_OpenGiftCode = 28,
    ToAndroidEvent_GiftCodeAccepted = 29,
    ToAndroidEvent_GiftCodeRefused = 30,
    ToAndroidEvent_LevelUpRewardType3 = 31,
    ToAndroidEvent_LevelUpRewardType4 = 32,
    ToAndroidEvent_LevelUpRewardType5 = 33,
    ToAndroidEvent_LevelUpRewardType6 = 34,
};
