// The singleton rules: who becomes the instance, what a second one does, and what happens once
// the application quits.
#include <gtest/gtest.h>

#include "content/scene_singleton.h"
#include "engine/app/harness.h"

using Engine::Harness;
using Engine::LogLevel;

namespace SingletonTest {

// Creates SceneSingleton components in Harness worlds and judges them by the pointers Instance
// returns and by the log. The Harness comes first in each test, because Instance works on the
// current world. Probe counts its initialisations, Keeper asks to outlive scene loads, and Quitter
// is set apart for the tests that quit.
class Probe : public Rovanter::SceneSingleton<Probe> {
  public:
    int inits = 0;
    void Init() override {
        ++inits;
        SceneSingleton::Init();
    }
};

class Keeper : public Rovanter::SceneSingleton<Keeper> {
  public:
    // Also makes the component's object leave its parent, as the scene load test shows.
    bool IsDontDestroyOnLoad() const override { return true; }
};

// The quit tests' type: the shutting-down flag lasts for the world.
class Quitter : public Rovanter::SceneSingleton<Quitter> {};

}  // namespace SingletonTest

using SingletonTest::Keeper;
using SingletonTest::Probe;

TEST(SceneSingleton, InstanceMakesANamedObjectOnceAndInitialisesIt) {
    Harness h;
    int notified = 0;
    Probe* first = Probe::Instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject().name, "SingletonTest.Probe");
    EXPECT_TRUE(h.log().Contains(LogLevel::Info,
                                 "SingletonTest.Probe Awake setting instance as T type SingletonTest.Probe"));
    EXPECT_TRUE(first->IsInit());
    EXPECT_EQ(first->inits, 1) << "initialised by its creation; Instance sees it ready";
    // Added after creation, so the notification from the first Init is missed; the one counted
    // comes from the explicit Init below.
    first->OnSingletonInitialized.AddListener([&] { ++notified; });
    first->Init();
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(Probe::Instance(), first);
    EXPECT_TRUE(Probe::IsAvailable());
}

TEST(SceneSingleton, ASecondComponentWarnsAndDestroysItsObject) {
    Harness h;
    auto& scene = h.world().CreateScene("Level");
    (void)scene;
    auto& a = h.world().CreateObject("A").AddComponent<Probe>();
    auto& bObject = h.world().CreateObject("B");
    bObject.AddComponent<Probe>();
    // The second object is gone by the end of this frame, while the first component stays the
    // instance.
    h.Frames(1);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning,
                                 "B Awake, _instance NOT null and NOT as T type SingletonTest.Probe "
                                 "_instance is type SingletonTest.Probe"));
    EXPECT_EQ(h.world().FindObject("B"), nullptr);
    EXPECT_EQ(Probe::Instance(), &a);
}

TEST(SceneSingleton, AComponentFoundBeforeItsCreationKeepsItsPlaceWithoutASecondInit) {
    Harness h;
    h.world().CreateScene("Level");
    auto& holder = h.world().CreateObject("Holder");
    // Deactivated before the component is added, so its Awake waits until SetActive(true).
    // Instance finds and records it in between, and the late Awake then meets itself as the
    // instance: it warns, but does not destroy its object as a second component would.
    holder.SetActive(false);
    auto& parked = holder.AddComponent<Keeper>();
    Keeper* found = Keeper::Instance();
    EXPECT_EQ(found, &parked) << "found among inactive objects";
    holder.SetActive(true);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning,
                                 "Holder Awake, _instance NOT null, _instance is T SingletonTest.Keeper"));
}

TEST(SceneSingleton, SurvivesSceneLoadsWhenItAsksTo) {
    Harness h;
    h.world().RegisterScene({"Next", "Next", [](Engine::Scene&) {}});
    h.world().CreateScene("Level");
    auto& parent = h.world().CreateObject("Parent");
    auto& keeper = parent.AddChild("Keeper").AddComponent<Keeper>();
    // Checked before the load: the child has already left Parent when AddComponent returns.
    EXPECT_EQ(keeper.GetGameObject().Parent(), nullptr) << "detached so that it can survive alone";
    h.world().LoadScene("Next");
    h.Frames(2);
    EXPECT_EQ(Keeper::Instance(), &keeper);
}

TEST(SceneSingleton, AfterQuitInstanceWarnsAndMakesNothing) {
    using SingletonTest::Quitter;
    Harness h;
    Quitter* live = Quitter::Instance();
    h.world().Quit();
    // Needed for the test to mean anything: while the old instance lives, Instance still returns
    // it after a quit. Only with it gone would a new object have to be made, and that is what the
    // shutdown forbids.
    h.world().DestroyImmediate(&live->GetGameObject());
    EXPECT_EQ(Quitter::Instance(), nullptr);
    EXPECT_TRUE(h.log().Contains(LogLevel::Warning,
                                 "Trying to access SingletonTest.Quitter while game is shutting down"));
    EXPECT_EQ(h.world().FindObject("SingletonTest.Quitter"), nullptr);
}

// The recorded instance and the shutting-down flag belong to a world: a new world (a new run of
// the player) has its own instance and is not shutting down because an older one quit.
TEST(SceneSingleton, EachWorldHasItsOwnInstanceAndItsOwnShutdown) {
    using SingletonTest::Quitter;
    Harness first;
    Quitter* old = Quitter::Instance();
    ASSERT_NE(old, nullptr);
    first.world().Quit();
    {
        // A nested Harness makes its world the current one, and the end of this block hands that
        // role back to the first.
        Harness second;
        Quitter* fresh = Quitter::Instance();
        ASSERT_NE(fresh, nullptr) << "the first world's quit does not reach the second";
        EXPECT_NE(fresh, old);
        // Find takes the world explicitly, so the first world's instance can be reached while the
        // second is current.
        EXPECT_EQ(Quitter::Find(first.world()), old);
        EXPECT_FALSE(second.log().ContainsSubstring("shutting down"));
    }
    EXPECT_EQ(Quitter::Instance(), old) << "the first world is current again and keeps its instance";
}
