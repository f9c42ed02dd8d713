/*
 * Checks how callbacks registered by an observer on a notifier are called, and how both sides
 * forget each other. An observer registers a callback under an event id, and the notifier runs
 * that id's callbacks in order of registration when the event arrives. Each side keeps a record of
 * the other, so unregistering or destroying either one has to clear the entries on both, whichever
 * goes first.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "game/app/NotifierDelegate.h"
#include "game/app/ObserverDelegate.h"

namespace {

TEST(DelegateRegistry, EachRegistrationIsCalledInOrderWithItsOwnCopyOfTheText) {
    NotifierDelegate notifier;
    ObserverDelegate observer;
    std::vector<std::string> seen;
    // Overwrites its parameter after recording it. The second callback for id 3 must still see the
    // original text, which shows that the change stays in this callback's own copy.
    auto spoil = [&seen](std::string text) {
        seen.push_back(text);
        text = "changed";
    };
    observer.RegediterNotifier(&notifier, 3, spoil);
    observer.RegediterNotifier(&notifier, 3, [&seen](std::string text) { seen.push_back("second " + text); });
    observer.RegediterNotifier(&notifier, 4, spoil);
    notifier.OnEvent(3, "{\"a\":1}");
    EXPECT_EQ(seen, (std::vector<std::string>{"{\"a\":1}", "second {\"a\":1}"}));
    // One list entry per registration, duplicates included.
    EXPECT_EQ(observer.getNotifierList().size(), 3u);
}

TEST(DelegateRegistry, UnknownIdsNullNotifiersAndEmptyCallbacks) {
    NotifierDelegate notifier;
    ObserverDelegate observer;
    notifier.OnEvent(99, "nobody");
    // A null notifier is ignored: nothing enters the observer's list.
    observer.RegediterNotifier(nullptr, 1, [](std::string) { FAIL(); });
    EXPECT_TRUE(observer.getNotifierList().empty());
    // An empty callback is accepted here and fails only at dispatch, where calling an empty
    // std::function throws.
    observer.RegediterNotifier(&notifier, 1, nullptr);
    EXPECT_THROW(notifier.OnEvent(1, ""), std::bad_function_call);
}

TEST(DelegateRegistry, UnregisteringKeepsTheIdsWithEmptyListsAndTheOthersInOrder) {
    NotifierDelegate notifier;
    ObserverDelegate leaving, staying;
    std::vector<std::string> calls;
    leaving.RegediterNotifier(&notifier, 0, [&calls](std::string) { calls.push_back("leaving 0"); });
    staying.RegediterNotifier(&notifier, 0, [&calls](std::string) { calls.push_back("staying 0"); });
    leaving.RegediterNotifier(&notifier, 5, [&calls](std::string) { calls.push_back("leaving 5"); });
    leaving.RegediterNotifier(&notifier, 0, [&calls](std::string) { calls.push_back("leaving 0 again"); });
    staying.RegediterNotifier(&notifier, 0, [&calls](std::string) { calls.push_back("staying 0 again"); });

    // Drops the three registrations of leaving under ids 0 and 5. Id 5 keeps an empty list, so the
    // map still has two keys.
    notifier.unRegedit(&leaving);
    ASSERT_EQ(notifier.getEventMap().size(), 2u);
    EXPECT_TRUE(notifier.getEventMap().at(5).empty());
    notifier.OnEvent(5, "");
    notifier.OnEvent(0, "");
    EXPECT_EQ(calls, (std::vector<std::string>{"staying 0", "staying 0 again"}));
}

TEST(DelegateRegistry, ANotifierDestroyedFirstEmptiesItsObserversLists) {
    ObserverDelegate observer;
    NotifierDelegate survivor;
    observer.RegediterNotifier(&survivor, 2, [](std::string) {});
    {
        NotifierDelegate bridge;
        // These six entries for bridge join the one for survivor. The end of the block has to
        // remove them all, or the observer would keep dangling pointers.
        for (int id = 0; id < 6; ++id) observer.RegediterNotifier(&bridge, id, [](std::string) {});
    }
    EXPECT_EQ(observer.getNotifierList(), (std::list<NotifierDelegate*>{&survivor}));
    observer.UnRegediterAllNotifier();  // touches only the live notifier
    EXPECT_TRUE(survivor.getEventMap().at(2).empty());
}

TEST(DelegateRegistry, AnObserverLeavingFirstLeavesNoRegistrationBehind) {
    NotifierDelegate notifier;
    int calls = 0;
    {
        ObserverDelegate scene;
        scene.RegediterNotifier(&notifier, 3, [&calls](std::string) { ++calls; });
        scene.RegediterNotifier(&notifier, 3, [&calls](std::string) { ++calls; });
        scene.RegediterNotifier(&notifier, 4, [&calls](std::string) { ++calls; });
        scene.UnRegediterAllNotifier();
        EXPECT_TRUE(scene.getNotifierList().empty());
    }
    {
        ObserverDelegate forgetful;  // destroyed without unregistering first
        // The destructor alone has to take this entry out, since the notifier outlives the block
        // and dispatches id 4 below.
        forgetful.RegediterNotifier(&notifier, 4, [&calls](std::string) { ++calls; });
    }
    for (const auto& [id, registrations] : notifier.getEventMap()) EXPECT_TRUE(registrations.empty()) << id;
    notifier.OnEvent(3, "");
    notifier.OnEvent(4, "");
    EXPECT_EQ(calls, 0);
}

}  // namespace
