#include "hostui/EnergyWatch.h"

void EnergyWatch::setBackground(bool background) {
    due_.reset();
    if (!background || !remaining_) return;
    const int left = remaining_();
    if (left > 0) due_ = static_cast<float>(left);
}

void EnergyWatch::update(float dt) {
    if (!due_) return;
    *due_ -= dt;
    if (*due_ > 0) return;
    // The player may have bought energy in between (a host can resume without us noticing).
    const int left = remaining_ ? remaining_() : 0;
    if (left > 0) {
        due_ = static_cast<float>(left);
        return;
    }
    due_.reset();
    if (notify_) notify_();
}
