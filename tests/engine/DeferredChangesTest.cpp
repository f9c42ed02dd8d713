/*
 * Checks that a change handed to request runs at once when no Walk object is alive, and otherwise
 * waits for the outermost Walk to be destroyed and then runs in request order. Walk is a scope
 * guard, so the braces in these tests mark where each walk ends. mayChangeNow serves callers that
 * would change directly: it answers false and logs a line during a walk.
 */
#include "engine/base/DeferredChanges.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

using engine::DeferredChanges;

TEST(DeferredChanges, ChangesWaitForTheOutermostWalkAndApplyInTheOrderAsked) {
    DeferredChanges changes("Owner");
    std::vector<std::string> applied;
    // The name is captured by value because a queued closure runs after this helper has returned.
    auto change = [&](std::string name) { return [&applied, name] { applied.push_back(name); }; };

    changes.request(change("outside"));
    EXPECT_EQ(applied, std::vector<std::string>{"outside"});

    applied.clear();
    {
        DeferredChanges::Walk outer(changes);
        changes.request(change("first"));
        {
            DeferredChanges::Walk inner(changes);
            changes.request(change("second"));
        }
        EXPECT_TRUE(applied.empty()) << "an inner walk's end applies nothing";
        EXPECT_TRUE(changes.isWalking());
    }
    EXPECT_FALSE(changes.isWalking());
    EXPECT_EQ(applied, (std::vector<std::string>{"first", "second"}));
}

TEST(DeferredChanges, WhatAQueuedChangeAsksForKeepsTheOrder) {
    DeferredChanges changes("Owner");
    std::vector<std::string> applied;
    {
        DeferredChanges::Walk walk(changes);
        changes.request([&] {
            applied.push_back("plain");
            // Outside any walk: at once, before the changes still waiting.
            changes.request([&] { applied.push_back("asked by plain"); });
        });
        changes.request([&] {
            applied.push_back("walking");
            // This walk opens while the queue is being applied. Its end does not apply the request
            // made inside it: "last" was queued earlier and still runs first.
            DeferredChanges::Walk own(changes);
            changes.request([&] { applied.push_back("asked while walking"); });
        });
        changes.request([&] { applied.push_back("last"); });
    }
    EXPECT_EQ(applied, (std::vector<std::string>{"plain", "asked by plain", "walking", "last", "asked while walking"}));
}

TEST(DeferredChanges, DirectChangesAreRefusedWithALineOnlyDuringAWalk) {
    DeferredChanges changes("Owner");
    testing_support::LogCapture log;
    EXPECT_TRUE(changes.mayChangeNow("erasing"));
    {
        DeferredChanges::Walk walk(changes);
        EXPECT_FALSE(changes.mayChangeNow("erasing"));
    }
    EXPECT_TRUE(changes.mayChangeNow("erasing"));
    // Three calls but one refusal, so one line.
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("Owner: erasing"), std::string::npos);
}

}  // namespace
