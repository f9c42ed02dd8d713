// Sequence: runs actions one after the other; its duration is the sum of theirs. Each action is
// started when the one before it has finished, in the same step: when a step crosses one or more
// boundaries, every action crossed is finished (update(1), stop) and instant actions on the way
// run exactly once, in order. Null entries are skipped.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    template <typename... Actions>
    static Sequence* create(Actions*... actions) {
        return createWithActions(std::vector<FiniteTimeAction*>{actions...});
    }
    static Sequence* createWithActions(const std::vector<FiniteTimeAction*>& actions);

    Sequence* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    friend class Creator;
    Sequence(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    // Start time of each action within the sequence.
    std::vector<double> starts_;
    std::size_t current_ = 0;
    bool currentStarted_ = false;
};

}  // namespace engine
