/*
 * Holds the player's sign-in state, unlocked achievements and best scores in memory, backed by one
 * JSON record that HostServices reads and writes. The constructor loads the record, and each
 * change that is accepted writes it out again in full through save(). A record that exists but
 * cannot be read turns writing off, so changes then last only as long as the object.
 */
#include "hostui/AchievementStore.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "hostui/HostServices.h"

AchievementStore::AchievementStore(HostServices& services) : services_(services) { load(); }

void AchievementStore::load() {
    bool readable = true;
    std::optional<std::string> text = services_.readRecord(kRecord, readable);
    if (!readable) {
        engine::log("AchievementStore: %s cannot be read; it is kept and not written this run", kRecord);
        // Without this the first unlock or score would replace a record whose contents were never
        // loaded.
        writable_ = false;
        return;
    }
    // No record yet, so the store starts empty and stays writable.
    if (!text) return;
    rapidjson::Document document;
    document.Parse(text->c_str());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log("AchievementStore: %s is damaged; kept as %s.damaged, the store starts empty", kRecord, kRecord);
        // The copy is made now because the next save() overwrites the original record.
        services_.writeRecord(std::string(kRecord) + ".damaged", *text);
        return;
    }
    // Each member is checked by itself, so one that is absent or of the wrong type keeps its
    // default and the rest still load.
    if (document.HasMember("player") && document["player"].IsString()) player_ = document["player"].GetString();
    if (document.HasMember("signedIn") && document["signedIn"].IsBool()) signedIn_ = document["signedIn"].GetBool();
    if (document.HasMember("achievements") && document["achievements"].IsObject())
        for (const auto& member : document["achievements"].GetObject())
            if (member.value.IsInt64()) achievements_[member.name.GetString()] = member.value.GetInt64();
    if (document.HasMember("leaderboards") && document["leaderboards"].IsObject())
        for (const auto& member : document["leaderboards"].GetObject()) {
            const rapidjson::Value& board = member.value;
            // A board without an integer "best" is skipped whole, while a missing "time" only
            // leaves the default time.
            if (!board.IsObject() || !board.HasMember("best") || !board["best"].IsInt()) continue;
            Score score;
            score.best = board["best"].GetInt();
            if (board.HasMember("time") && board["time"].IsInt64()) score.time = board["time"].GetInt64();
            scores_[member.name.GetString()] = score;
        }
}

// A failed write is logged but not reported to the caller. The change stays in memory, and the
// next save tries again with everything.
void AchievementStore::save() {
    if (!writable_) return;
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("player");
    writer.String(player_.c_str());
    writer.Key("signedIn");
    writer.Bool(signedIn_);
    writer.Key("achievements");
    writer.StartObject();
    for (const auto& [id, time] : achievements_) {
        writer.Key(id.c_str());
        writer.Int64(time);
    }
    writer.EndObject();
    writer.Key("leaderboards");
    writer.StartObject();
    for (const auto& [id, score] : scores_) {
        writer.Key(id.c_str());
        writer.StartObject();
        writer.Key("best");
        writer.Int(score.best);
        writer.Key("time");
        writer.Int64(score.time);
        writer.EndObject();
    }
    writer.EndObject();
    writer.EndObject();
    if (!services_.writeRecord(kRecord, buffer.GetString()))
        engine::log("AchievementStore: %s cannot be written", kRecord);
}

void AchievementStore::setSignedIn(bool signedIn, const std::string& player) {
    signedIn_ = signedIn;
    // An empty name, as a sign-out may pass, keeps the last known player.
    if (!player.empty()) player_ = player;
    save();
}

// True only for the first unlock of an id, so callers can tell a new one from a repeat. The first
// time is kept, and a repeat writes nothing.
bool AchievementStore::unlock(const std::string& id) {
    if (id.empty() || achievements_.count(id)) return false;
    achievements_[id] = engine::Clock::now();
    save();
    return true;
}

std::time_t AchievementStore::unlockedAt(const std::string& id) const {
    auto found = achievements_.find(id);
    // 0 stands for not unlocked.
    return found == achievements_.end() ? 0 : found->second;
}

bool AchievementStore::submit(const std::string& id, int score) {
    auto found = scores_.find(id);
    // Only a strictly higher score counts: with a best of 50, 50 is refused and 51 replaces it.
    // The first score for an id is accepted whatever its value, even a negative one.
    if (id.empty() || (found != scores_.end() && found->second.best >= score)) return false;
    scores_[id] = Score{score, engine::Clock::now()};
    save();
    return true;
}

// Null when the id has no score. Otherwise the pointer leads to the stored entry, not a copy, so
// callers that need the value as it was should copy it before the next submit.
const AchievementStore::Score* AchievementStore::getScore(const std::string& id) const {
    auto found = scores_.find(id);
    return found == scores_.end() ? nullptr : &found->second;
}
