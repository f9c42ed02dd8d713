// EnergyWatch: the host's energy notification. When the game goes to the background it asks how
// many seconds of energy are left (the game answers 0 while the player has switched the notice
// off); when that time has passed in the background it asks again, and once the energy has run
// out it notifies the player, once per spell in the background. Coming back cancels the wait.
// Time is the frame time the host passes to update, which goes on while the game is stopped.
#pragma once

#include <functional>
#include <optional>

class EnergyWatch {
public:
    using Remaining = std::function<int()>;
    using Notify = std::function<void()>;

    EnergyWatch(Remaining remaining, Notify notify) : remaining_(std::move(remaining)), notify_(std::move(notify)) {}

    void setBackground(bool background);
    void update(float dt);
    // Seconds until the next question, while one is due.
    std::optional<float> getDue() const { return due_; }

private:
    Remaining remaining_;
    Notify notify_;
    std::optional<float> due_;
};
