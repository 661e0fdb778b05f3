/*
 * Raises an EventList and checks which listeners run and in what order. Configured and run-time
 * listeners are kept as two groups: the configured ones run first and survive RemoveAllListeners.
 * Listeners can be removed by the id that AddListener returns or by object and method, and the
 * list may be changed by a listener while it is being raised.
 */
#include "engine/core/event_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Engine::EventList;

TEST(EventList, ConfiguredListenersRunFirstThenRuntimeInOrder) {
    EventList<int> list;
    std::vector<std::string> calls;
    list.AddListener([&](int v) { calls.push_back("run1:" + std::to_string(v)); });
    list.AddConfiguredListener([&](int v) { calls.push_back("cfg1:" + std::to_string(v)); });
    list.AddListener([&](int v) { calls.push_back("run2:" + std::to_string(v)); });
    list.AddConfiguredListener([&](int v) { calls.push_back("cfg2:" + std::to_string(v)); });
    list.Invoke(3);
    EXPECT_EQ(calls, (std::vector<std::string>{"cfg1:3", "cfg2:3", "run1:3", "run2:3"}));
}

TEST(EventList, RemoveAllListenersKeepsConfiguredOnes) {
    EventList<> list;
    int configured = 0, runtime = 0;
    list.AddConfiguredListener([&] { ++configured; });
    list.AddListener([&] { ++runtime; });
    list.RemoveAllListeners();
    list.Invoke();
    EXPECT_EQ(configured, 1);
    EXPECT_EQ(runtime, 0);
    EXPECT_EQ(list.ConfiguredCount(), 1);
    EXPECT_EQ(list.RuntimeCount(), 0);
}

TEST(EventList, ChangesDuringARaiseAreWellDefined) {
    EventList<> list;
    std::vector<std::string> calls;
    // Declared ahead of the listeners because the first one captures it by reference; it gets its
    // real id when the second listener is added, still before the raise.
    Engine::ListenerId second = 0;
    list.AddListener([&] {
        calls.push_back("first");
        list.RemoveListener(second);                            // not yet called: skipped
        list.AddListener([&] { calls.push_back("added"); });  // waits for the next raise
    });
    second = list.AddListener([&] { calls.push_back("second"); });
    list.AddListener([&] { calls.push_back("third"); });
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third"}));
    calls.clear();
    // The first listener runs again: removing the same id twice changes nothing, and the further
    // "added" listener it appends waits for a third raise, so that name shows up once here.
    list.Invoke();
    EXPECT_EQ(calls, (std::vector<std::string>{"first", "third", "added"}));
}

TEST(EventList, MemberListenersAreRemovedByObjectAndMethod) {
    struct Target {
        int a = 0, b = 0;
        void A() { ++a; }
        void B() { ++b; }
    } t1, t2;
    EventList<> list;
    list.AddListener(&t1, &Target::A);
    list.AddListener(&t1, &Target::B);
    list.AddListener(&t2, &Target::A);
    list.RemoveListener(&t1, &Target::A);
    list.Invoke();
    // Removal needs both object and method to match, so t1's B and t2's A still run.
    EXPECT_EQ(t1.a, 0);
    EXPECT_EQ(t1.b, 1);
    EXPECT_EQ(t2.a, 1);
}

TEST(EventList, ListenerRemovingItselfDuringRaise) {
    EventList<> list;
    int calls = 0;
    Engine::ListenerId self = 0;
    self = list.AddListener([&] {
        ++calls;
        list.RemoveListener(self);
    });
    list.Invoke();
    list.Invoke();
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(list.HasListeners());
}

}  // namespace
