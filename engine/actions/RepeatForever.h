// RepeatForever: runs an action again and again until it is stopped; it is never done. Time
// left over when a pass ends carries into the next pass, so the rhythm does not drift; an action
// with no duration runs once per frame.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/RefPtr.h"

namespace engine {

class RepeatForever : public Action {
public:
    static RepeatForever* create(ActionInterval* action);

    RepeatForever* clone() const override { return create(inner_->clone()); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    void update(float t) override { inner_->update(t); }
    bool isDone() const override { return false; }

private:
    friend class Creator;
    explicit RepeatForever(ActionInterval* action) : inner_(action) {}

    RefPtr<ActionInterval> inner_;
};

}  // namespace engine
