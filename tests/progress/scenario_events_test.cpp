#include "progress/scenario_events.h"

#include <gtest/gtest.h>

#include "engine/core/world.h"

#include <atomic>
#include <thread>
#include <vector>

namespace {
using Rovanter::ScenarioEventList;

TEST(ScenarioEvents, RaiseCallsListenersInOrderAndRemovalIsByIdentity) {
    ScenarioEventList list;
    std::vector<int> calls;
    list.Raise();  // no listeners: nothing happens
    auto a = list.Add([&] { calls.push_back(1); });
    list.Add([&] { calls.push_back(2); });
    list.Add([&] { calls.push_back(3); });
    list.Remove(a);
    list.Remove(a);
    list.Remove(999);
    list.Raise();
    EXPECT_EQ(calls, (std::vector<int>{2, 3}));
    EXPECT_EQ(list.Count(), 2);
}

TEST(ScenarioEvents, ChangesDuringARaiseWaitForTheNextRaise) {
    ScenarioEventList list;
    int later = 0;
    ScenarioEventList::Id self = 0;
    self = list.Add([&] {
        list.Remove(self);
        list.Add([&] { ++later; });
    });
    list.Raise();
    EXPECT_EQ(later, 0);
    list.Raise();
    EXPECT_EQ(later, 1);
}

// Several threads add and remove their own listeners while another raises without pause: no
// add or remove may be lost, and a raise never calls a listener twice or a torn list.
TEST(ScenarioEvents, ConcurrentAddsAndRemovesWhileRaising) {
    ScenarioEventList list;
    std::atomic<int> permanentCalls{0};
    list.Add([&] { permanentCalls.fetch_add(1); });
    std::atomic<bool> stop{false};
    std::atomic<long> raises{0};
    std::thread raiser([&] {
        while (!stop.load()) {
            list.Raise();
            raises.fetch_add(1);
        }
    });
    constexpr int kThreads = 4, kRounds = 500;
    std::vector<std::thread> workers;
    std::atomic<int> transientCalls{0};
    for (int t = 0; t < kThreads; ++t) {
        workers.emplace_back([&] {
            std::vector<ScenarioEventList::Id> kept;
            for (int i = 0; i < kRounds; ++i) {
                auto id = list.Add([&] { transientCalls.fetch_add(1); });
                if (i % 2 == 0) list.Remove(id);
                else kept.push_back(id);
            }
            for (auto id : kept) list.Remove(id);
        });
    }
    for (auto& w : workers) w.join();
    stop = true;
    raiser.join();
    EXPECT_EQ(list.Count(), 1) << "every add was matched by its remove";
    EXPECT_EQ(permanentCalls.load(), raises.load()) << "the permanent listener is called once per raise";
    int before = transientCalls.load();
    list.Raise();
    EXPECT_EQ(transientCalls.load(), before);
}

// A game reports to the scenario of its own world: the lists are the world's, and a new world
// starts with none of an older one's listeners.
TEST(ScenarioEvents, EachWorldHasItsOwnLists) {
    Engine::World first;
    int heard = 0;
    Rovanter::ScenarioEvents::Of(first).OnSceneSucceeded.Add([&] { ++heard; });
    {
        Engine::World second;
        EXPECT_EQ(Rovanter::ScenarioEvents::Current(), &Rovanter::ScenarioEvents::Of(second));
        EXPECT_EQ(Rovanter::ScenarioEvents::Of(second).OnSceneSucceeded.Count(), 0);
        Rovanter::ScenarioEvents::SceneSucceeded();
        EXPECT_EQ(heard, 0);
    }
    Rovanter::ScenarioEvents::SceneSucceeded();
    EXPECT_EQ(heard, 1);
}

}  // namespace
