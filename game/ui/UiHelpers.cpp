/*
 * Formats integers with grouped digits and runs a list of actions on a node as an endless
 * sequence, with one closure serving both the immediate and the delayed start.
 */
#include "game/ui/UiHelpers.h"

#include <algorithm>

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"

std::string AddComma(int value) {
    // Wide and unsigned so that the most negative int has a magnitude too.
    unsigned long long rest = value < 0 ? 0ull - static_cast<unsigned long long>(static_cast<long long>(value))
                                        : static_cast<unsigned long long>(value);
    std::string reversed;
    int digits = 0;
    // The body runs before the test, so zero still yields one digit, "0".
    do {
        reversed.push_back(static_cast<char>('0' + rest % 10));
        rest /= 10;
        ++digits;
        // A comma is added only while digits remain: 123456 builds "654,321", which reverses to
        // "123,456" with no comma in front.
        if (rest > 0 && digits % 3 == 0) reversed.push_back(',');
    } while (rest > 0);
    if (value < 0) reversed.push_back('-');
    std::reverse(reversed.begin(), reversed.end());
    return reversed;
}

void myRunAction(engine::Node* node, float delay, const std::vector<engine::FiniteTimeAction*>& actions) {
    if (!node || actions.empty()) {
        engine::log("myRunAction: %s; nothing runs", node ? "no actions" : "no node");
        return;
    }
    // The lambda copies this vector, so its counted references last as long as the closure does,
    // even when a delayed start outlives this call.
    std::vector<engine::RefPtr<engine::FiniteTimeAction>> kept(actions.begin(), actions.end());
    auto startLoop = [node, kept] {
        std::vector<engine::FiniteTimeAction*> steps;
        for (const auto& action : kept) steps.push_back(action.get());
        node->runAction(engine::RepeatForever::create(engine::Sequence::createWithActions(steps)));
    };
    if (delay > 0.0f)
        node->runAction(
            engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create(startLoop)));
    else startLoop();
}
