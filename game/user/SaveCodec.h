// SaveCodec: the save file's document, apart from the player's rules: the player state written
// as compact JSON (the members, their names and order, as every version of the game writes them)
// and a parsed document read back over it. Reading never trusts the document: a member of an
// unexpected type is ignored with a log line, an array entry naming no known issuer, planet,
// building, alien type or food is left out (one line per array), and numbers are read like atoi
// reads them, saturated, then kept within the ranges the rules allow (coins, experience and
// counts at least 0, the level at least 1, the sign-in count 0 to 7, alien levels 1 to 5).
// Depends on: the engine's lenient JSON reader (JsonFields), UserDataMgr's members (a friend).
#pragma once

#include <string>

#include <rapidjson/document.h>

class UserDataMgr;

class SaveCodec {
public:
    // The player state as one line of compact JSON (not yet scrambled).
    static std::string Write(const UserDataMgr& user);
    // Reads `document` (an object) over `user`, which holds the new-player state; members that
    // are absent keep it. The containers are replaced by the document's arrays.
    static void Read(const rapidjson::Value& document, UserDataMgr& user);
};
