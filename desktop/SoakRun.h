// SoakRun: `orbling --headless --soak SEED --hours H`, a long unattended game with random input
// that checks the game's invariants as it goes. The game runs without drawing, on a clock of its
// own that starts at the real time and moves one second per 30 frames, so H hours of play take
// far less than H hours. Every choice comes from SEED: the same seed plays the same game.
//
// Input, one action every 0.1 to 1.5 s of play: taps anywhere, taps on a visible button (so the
// panels open and close, and things are bought), drags across the field (which sell in sell
// mode), tilts, the window losing and regaining the screen with up to two hours away in between,
// and saves followed by a reload of the save into a fresh player state.
//
// Checked every second: the numbers and the field (PlayAudit), and that the coin count is what
// the sales and purchases account for: each frame's change of coins must be the sales credited
// in it, or the price of what was bought in it (an energy period, a planet, a building, food
// from the shop), or a level-up reward. Checked at each save: the save loads into a state that
// saves the very same file.
//
// The desktop host answers the game as in any run (its stand-in advertisement resumes the game);
// whatever dialog it opens (leaving the game, the store, sign-in) the soak turns down.
// The save lives in the given data directory; the soak starts a player there (guide done,
// 200000 coins to spend) when it holds no save.
#pragma once

#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "game/data/DataTypes.h"

class DesktopHost;
class GameLayer;
class GameScene;

class SoakRun {
public:
    struct Figures {
        long frames = 0;
        long checks = 0;
        std::map<std::string, long> actions;
        long salesCoins = 0;
        long purchases = 0;
        long rewards = 0;
        long saves = 0;
        std::size_t mostAliens = 0;
        long violationCount = 0;
        std::vector<std::string> violations;  // the first ones
    };

    SoakRun(std::uint64_t seed, double hours, DesktopHost& host);

    // The starting save when the writable directory has none.
    static void prepareSave();
    // Plays the hours (the game must have been launched); false when an invariant broke.
    bool run();
    const Figures& getFigures() const { return figures_; }
    // The figures in a few lines for the log.
    std::string report() const;

private:
    struct Watch {
        long long coins = 0;
        long long sold = 0;
        long long pending = 0;
        std::uint32_t energyStart = 0;
        std::uint32_t energyLength = 0;
        std::vector<ePlanetType> planets;
        std::vector<eBuildingType> buildings;
        std::map<int, int> food;
        int level = 1;
    };

    void frame();
    void act();
    void tapAnywhere();
    void tapButton();
    void drag();
    void tilt();
    void awayAndBack();
    void saveAndReload();
    void checkCoins();
    void checkEverySecond();
    void violation(const std::string& what);
    Watch observe(GameScene* scene);
    double uniform(double low, double high);

    std::mt19937_64 random_;
    double hours_;
    DesktopHost& host_;
    Figures figures_;
    long long now_ = 0;
    double nextAction_ = 0;
    double elapsed_ = 0;
    Watch last_;
    GameLayer* lastLayer_ = nullptr;
    long long soldBefore_ = 0;  // sold on layers that are gone
};
