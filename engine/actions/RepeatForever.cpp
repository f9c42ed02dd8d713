/*
 * Steps the inner action directly and restarts it whenever it is done, so the wrapper itself needs
 * no duration.
 */
#include "engine/actions/RepeatForever.h"

#include "engine/base/Create.h"

namespace engine {

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (action == nullptr) return nullptr;
    return engine::create<RepeatForever>(action);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    while (inner_->isDone()) {
        const double overshoot = inner_->getElapsed() - inner_->getDuration();
        inner_->stop();
        inner_->startWithTarget(target_);
        // Time past the end goes to the new pass: 1.25 elapsed of 1 second leaves 0.25 to step. A
        // zero duration must break, or the loop could restart without end.
        if (inner_->getDuration() <= 0.0f || overshoot <= 0.0) break;
        inner_->step(static_cast<float>(overshoot));
    }
}

}  // namespace engine
