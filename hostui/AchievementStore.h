// AchievementStore: the local achievements service. It keeps the sign-in profile (the local
// player's name and whether they are signed in), every achievement reported with the time it
// was first earned, and each leaderboard's best score with the time it was reached, in the host
// record "achievements.json":
//   {"player":..,"signedIn":..,"achievements":{id:time,..},"leaderboards":{id:{"best":..,"time":..},..}}
// Every change is written at once as a whole record (atomically), so nothing is lost when the
// program is killed. A damaged record is kept aside as "achievements.json.damaged" with a log
// line and the store starts empty; a record that cannot be read is left alone and not written.
#pragma once

#include <ctime>
#include <map>
#include <string>

class HostServices;

class AchievementStore {
public:
    static constexpr const char* kRecord = "achievements.json";

    struct Score {
        int best = 0;
        std::time_t time = 0;
    };

    explicit AchievementStore(HostServices& services);

    bool isSignedIn() const { return signedIn_; }
    void setSignedIn(bool signedIn, const std::string& player);
    const std::string& getPlayer() const { return player_; }

    // True when the achievement is new (its time is now).
    bool unlock(const std::string& id);
    // The time it was earned, 0 while it is not.
    std::time_t unlockedAt(const std::string& id) const;
    // Keeps the score when it beats the best so far; true when it did.
    bool submit(const std::string& id, int score);
    // The board's best, or nothing.
    const Score* getScore(const std::string& id) const;

private:
    void load();
    void save();

    HostServices& services_;
    bool writable_ = true;
    bool signedIn_ = false;
    std::string player_;
    std::map<std::string, std::time_t> achievements_;
    std::map<std::string, Score> scores_;
};
