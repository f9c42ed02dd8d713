// Spawn: runs actions side by side, all started together; its duration is the longest of theirs.
// Each finishes (update(1), stop) when its own duration has passed; instant ones run once, on
// the first step. Null entries are skipped.
#pragma once

#include <vector>

#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    template <typename... Actions>
    static Spawn* create(Actions*... actions) {
        return createWithActions(std::vector<FiniteTimeAction*>{actions...});
    }
    static Spawn* createWithActions(const std::vector<FiniteTimeAction*>& actions);

    Spawn* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

private:
    friend class Creator;
    Spawn(std::vector<RefPtr<FiniteTimeAction>> actions, float duration);

    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

}  // namespace engine
