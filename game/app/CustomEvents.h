// The names of the custom events posted on the engine's event dispatcher. Payloads are valid only
// during the post: GetNewAlien carries a `const AlienData*`, GetGiftCodeReward an `int*` holding
// the issuer (eGiftCodeFirm); the others carry nothing.
#pragma once

namespace CustomEvents {

inline constexpr const char* PreLoadFinish = "PreLoadFinish";
inline constexpr const char* SaveData = "SaveData";
inline constexpr const char* RefreshUI = "RefreshUI";
inline constexpr const char* GetNewAlien = "GetNewAlien";
inline constexpr const char* ChangeSignInState = "ChangeSignInState";
inline constexpr const char* GetGiftCodeReward = "GetGiftCodeReward";
inline constexpr const char* LevelUp = "LevelUp";
inline constexpr const char* LevelUpGiveReward = "LevelUpGiveReward";
inline constexpr const char* VideoAdsComplete = "VideoAdsComplete";

}  // namespace CustomEvents
