// FromAndroidEvent: the types of the numbered messages the host sends to the library (the first
// argument of the incoming-message entry). Types 0 to 5 are forwarded to the game scene through
// the bridge's delegate registry; the others are handled by the bridge itself.
#pragma once

enum FromAndroidEvent : int {
    FromAndroidEvent_PaySuccess = 0,  // text: the host's purchase JSON
    FromAndroidEvent_PayFailed = 1,
    FromAndroidEvent_PayCancel = 2,
    FromAndroidEvent_Pause = 3,
    FromAndroidEvent_Resume = 4,
    FromAndroidEvent_ExitGame = 5,  // forwarded, then the managers finish and the engine ends
    FromAndroidEvent_SignedIn = 7,
    FromAndroidEvent_SignedOut = 8,
    FromAndroidEvent_ResumeGame = 9,  // the counterpart of the pause made before an advertisement
    FromAndroidEvent_VideoAdsComplete = 11,
    FromAndroidEvent_AddCoin = 12,    // text: the amount in decimal
    FromAndroidEvent_Language = 13,   // text: the eLangeage value in decimal
    FromAndroidEvent_HostValue = 14,  // text: a number in decimal
    FromAndroidEvent_GiftCode = 17,   // text: the code as typed
    FromAndroidEvent_LevelUpGiveReward = 18,
};
