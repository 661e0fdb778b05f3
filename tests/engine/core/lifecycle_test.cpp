/*
 * Builds small worlds, changes them and compares the hooks that ran with an expected list. Most
 * tests attach a Recorder, which writes its label and the hook's name to a Journal; clearing the
 * journal before an action leaves just the lines that action causes. World::Step runs one frame:
 * start, fixed update, update and late update, then the destructions and scene loads requested
 * earlier. The later tests cover weak references, searches through the hierarchy and copying from
 * templates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"

namespace {
using namespace Engine;

// Every hook appends "<name>.<hook>" to a shared journal.
struct Journal {
    std::vector<std::string> lines;
    void Clear() { lines.clear(); }
};

class Recorder : public Cloneable<Recorder> {
public:
    // With no journal set, the recorder stays silent, so it can also serve as a plain component
    // where hooks are of no interest.
    Journal* journal = nullptr;
    std::string label;
    // Off by default, so that tests about creation and activation can step the world without
    // per-frame lines in their expected lists.
    bool recordFrames = false;

protected:
    void Note(const char* hook) {
        if (journal) journal->lines.push_back(label + "." + hook);
    }
    void OnCreate() override { Note("create"); }
    void OnEnable() override { Note("enable"); }
    void OnStart() override { Note("start"); }
    void OnUpdate() override {
        if (recordFrames) Note("update");
    }
    void OnFixedUpdate() override {
        if (recordFrames) Note("fixed");
    }
    void OnLateUpdate() override {
        if (recordFrames) Note("late");
    }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
};

Recorder& AddRecorder(GameObject& o, Journal& j, std::string label, bool frames = false) {
    // The fields are filled in the configuring callback because create and enable can run before
    // AddComponentWith returns. Set afterwards, the journal would miss both lines.
    return o.AddComponentWith<Recorder>([&](Recorder& r) {
        r.journal = &j;
        r.label = std::move(label);
        r.recordFrames = frames;
    });
}

using Lines = std::vector<std::string>;

TEST(Lifecycle, OrderOfHooksFromCreationToDestruction) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    GameObject& o = world.CreateObject("o");
    AddRecorder(o, j, "a", true);
    EXPECT_EQ(j.lines, (Lines{"a.create", "a.enable"}));
    j.Clear();
    // The fixed interval equals the step that follows, so exactly one fixed update fits into that
    // frame.
    world.time.fixedDeltaTime = 0.02f;
    world.Step(0.02f);
    EXPECT_EQ(j.lines, (Lines{"a.start", "a.fixed", "a.update", "a.late"}));
    j.Clear();
    world.Destroy(&o);
    EXPECT_TRUE(j.lines.empty()) << "destruction waits for the end of the frame";
    // At 0.01 s this step is shorter than the 0.02 s fixed interval, so no "a.fixed" appears. The
    // object still gets its update and late update before it is taken down.
    world.Step(0.01f);
    EXPECT_EQ(j.lines, (Lines{"a.update", "a.late", "a.disable", "a.destroy"}));
}

struct ActivationCase {
    const char* name;
    // A plain function pointer, so the lambdas in the table cannot capture; whatever they act on
    // has to come in through the three parameters.
    void (*act)(GameObject& parent, GameObject& child, Recorder& r);
    Lines expected;
};

class ActivationTable : public testing::TestWithParam<ActivationCase> {};

TEST_P(ActivationTable, HooksFollowActiveInHierarchy) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    GameObject& parent = world.CreateObject("parent");
    GameObject& child = parent.AddChild("child");
    Recorder& r = AddRecorder(child, j, "c");
    // Lets the start hook run before the journal is cleared, leaving only what the case's action
    // causes.
    world.Step(0.016f);
    j.Clear();
    GetParam().act(parent, child, r);
    EXPECT_EQ(j.lines, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Core, ActivationTable,
    testing::Values(
        ActivationCase{"DeactivateParent", [](GameObject& p, GameObject&, Recorder&) { p.SetActive(false); }, {"c.disable"}},
        ActivationCase{"ReactivateParent",
                       [](GameObject& p, GameObject&, Recorder&) {
                           p.SetActive(false);
                           p.SetActive(true);
                       },
                       {"c.disable", "c.enable"}},
        ActivationCase{"ChildInactiveThenParentToggled",
                       [](GameObject& p, GameObject& c, Recorder&) {
                           // The child is now inactive in its own right, so toggling the parent
                           // does not change whether it is active in the hierarchy and causes no
                           // further hooks.
                           c.SetActive(false);
                           p.SetActive(false);
                           p.SetActive(true);
                       },
                       {"c.disable"}},
        ActivationCase{"DisableComponentTwice",
                       [](GameObject&, GameObject&, Recorder& r) {
                           r.SetEnabled(false);
                           r.SetEnabled(false);
                       },
                       {"c.disable"}},
        ActivationCase{"DisabledComponentOnReactivatedObject",
                       [](GameObject&, GameObject& c, Recorder& r) {
                           // The component's own switch stays off, so reactivating the object must
                           // not enable it; the single disable comes from this line.
                           r.SetEnabled(false);
                           c.SetActive(false);
                           c.SetActive(true);
                       },
                       {"c.disable"}},
        ActivationCase{"ImmediateDestroyOfInactive",
                       [](GameObject& p, GameObject&, Recorder&) {
                           p.SetActive(false);
                           // Unlike Destroy, this runs the destroy hook within the call, without a
                           // Step. The component was already disabled through its parent, so
                           // disable is not repeated.
                           p.GetWorld()->DestroyImmediate(&p);
                       },
                       {"c.disable", "c.destroy"}}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(Lifecycle, InactiveObjectIsCreatedOnFirstActivationOnly) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    GameObject& o = world.CreateObject("o");
    o.SetActive(false);
    // Adding to an inactive object runs no hooks. The first activation brings create and enable
    // together, and later ones bring enable alone.
    AddRecorder(o, j, "a");
    EXPECT_TRUE(j.lines.empty());
    o.SetActive(true);
    o.SetActive(false);
    o.SetActive(true);
    EXPECT_EQ(j.lines, (Lines{"a.create", "a.enable", "a.disable", "a.enable"}));
}

TEST(Lifecycle, DisabledComponentGetsNoUpdatesAndStartsWhenEnabled) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    GameObject& o = world.CreateObject("o");
    Recorder& r = o.AddComponentWith<Recorder>([&](Recorder& rec) {
        rec.journal = &j;
        rec.label = "a";
        rec.recordFrames = true;
        // Disabling inside the configuring callback takes effect before the hooks: create still
        // runs, because the object is active, but enable and start wait until the component is
        // switched on.
        rec.SetEnabled(false);
    });
    world.Step(0.016f);
    EXPECT_EQ(j.lines, (Lines{"a.create"}));
    j.Clear();
    r.SetEnabled(true);
    world.Step(0.016f);
    EXPECT_EQ(j.lines, (Lines{"a.enable", "a.start", "a.fixed", "a.update", "a.late"}));
}

TEST(Lifecycle, SceneBuilderConfiguresBeforeCreationHooks) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    std::string seenLabel;
    class Probe : public Component {
    public:
        std::string* seen = nullptr;
        std::string label;
        // Dereferences seen unchecked, so the pointer must be set before this hook runs. That
        // holds in the builder below, where hooks are held back until it has finished.
        void OnCreate() override { *seen = label; }
    };
    world.RegisterScene({"Level", "Scenes/Level.scene", [&](Scene& s) {
                             GameObject& o = s.CreateObject("root");
                             // Outside a scene builder the creation hook would run during this
                             // call, before the next two lines set the fields; here it finds both
                             // in place.
                             auto& p = o.AddComponent<Probe>();
                             p.seen = &seenLabel;
                             p.label = "configured";
                             AddRecorder(o.AddChild("child"), j, "child");
                             EXPECT_TRUE(j.lines.empty()) << "no hooks while the builder runs";
                         }});
    std::vector<std::string> loaded;
    // Notes how many journal lines exist when the event is raised: "Level:2" counts the child's
    // create and enable.
    world.sceneLoaded.AddListener([&](Scene& s) { loaded.push_back(s.Name() + ":" + std::to_string(j.lines.size())); });
    ASSERT_TRUE(world.LoadSceneNow("Scenes/Level.scene"));
    EXPECT_EQ(seenLabel, "configured");
    EXPECT_EQ(loaded, (Lines{"Level:2"})) << "scene-loaded comes after the creation hooks";
    EXPECT_EQ(world.ActiveSceneName(), "Level");
}

TEST(Lifecycle, SingleLoadReplacesScenesButKeepsSurvivors) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    world.RegisterScene({"A", "", [&](Scene& s) { AddRecorder(s.CreateObject("a"), j, "a"); }});
    world.RegisterScene({"B", "", [&](Scene& s) { AddRecorder(s.CreateObject("b"), j, "b"); }});
    world.LoadSceneNow("A");
    // Made while A is the active scene and not marked to survive, so it goes with A, while its
    // detached child stays.
    GameObject& keeper = world.CreateObject("keeper");
    GameObject& keeperChild = keeper.AddChild("child");
    AddRecorder(keeperChild, j, "k");
    world.DontDestroyOnLoad(keeperChild);  // detaches from its parent first
    EXPECT_EQ(keeperChild.Parent(), nullptr);
    j.Clear();
    ASSERT_TRUE(world.LoadScene("B"));
    EXPECT_TRUE(j.lines.empty()) << "a requested load waits for the end of the frame";
    world.Step(0.016f);
    // The step first runs an ordinary frame, in which both a and k get their start, and then swaps
    // the scenes: A's objects are taken down before B's are created. B's recorder has no start
    // line yet because that waits for the next frame.
    EXPECT_EQ(j.lines, (Lines{"a.start", "k.start", "a.disable", "a.destroy", "b.create", "b.enable"}));
    EXPECT_NE(world.FindObject("child"), nullptr);
    EXPECT_EQ(world.FindObject("keeper"), nullptr);
    EXPECT_EQ(world.ActiveSceneName(), "B");
    EXPECT_FALSE(world.LoadScene("Nowhere"));
}

TEST(Lifecycle, AddingAndDestroyingDuringTheFrameIsSafe) {
    World world;
    // Static because a local class cannot use its enclosing function's automatic variables.
    static int frames = 0;
    struct Spawner : Component {
        void OnUpdate() override {
            ++frames;
            GameObject& spawned = GetWorld().CreateObject("spawn" + std::to_string(frames));
            // The new spawner must not be updated in the frame that makes it, or every spawner
            // would beget another without end. Five steps therefore count to 5 and leave spawn5 as
            // the survivor.
            spawned.AddComponent<Spawner>();
            GetWorld().Destroy(&GetGameObject());
            GetWorld().Destroy(&GetGameObject());  // twice is harmless
        }
    };
    world.CreateObject("first").AddComponent<Spawner>();
    for (int i = 0; i < 5; ++i) world.Step(0.016f);
    // Each frame the one live spawner destroys itself and makes the next.
    EXPECT_EQ(world.FindObjectsOfType<Spawner>().size(), 1u);
    EXPECT_NE(world.FindObject("spawn5"), nullptr);
}

TEST(WeakRef, ReadsAsNoneOnceDestroyed) {
    World world;
    GameObject& o = world.CreateObject("o");
    auto& c = o.AddComponent<Recorder>();
    Ref<GameObject> objectRef(o);
    Ref<Recorder> componentRef(c);
    // A reference to the derived type converts to one of its base and must still follow the same
    // component, reading as none together with it.
    Ref<Component> baseRef = componentRef;
    world.Destroy(&o);
    // The object is only marked for destruction so far, so the reference stays valid until the
    // step below finishes the frame.
    EXPECT_TRUE(objectRef);
    world.Step(0.016f);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(componentRef.Get(), nullptr);
    EXPECT_EQ(baseRef, nullptr);
}

TEST(Find, ComponentsByTypeInHierarchyOrder) {
    Journal j;  // outlives the world: its teardown still calls hooks
    World world;
    GameObject& root = world.CreateObject("root");
    GameObject& a = root.AddChild("a");
    GameObject& b = root.AddChild("b");
    GameObject& a1 = a.AddChild("a1");
    // Recorders are added in the order b, a1, root, so the results below can only follow the
    // hierarchy: depth first, with a1 found through a before its sibling b.
    AddRecorder(b, j, "b");
    AddRecorder(a1, j, "a1");
    AddRecorder(root, j, "root");
    // Makes a1 inactive through its parent; searches leave it out unless true is passed.
    a.SetActive(false);
    auto labels = [](const std::vector<Recorder*>& rs) {
        Lines out;
        for (auto* r : rs) out.push_back(r->label);
        return out;
    };
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>()), (Lines{"root", "b"}));
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(true)), (Lines{"root", "a1", "b"}));
    EXPECT_EQ(a1.GetComponentInParent<Recorder>()->label, "root") << "inactive a1 is skipped";
    EXPECT_EQ(a1.GetComponentInParent<Recorder>(true)->label, "a1");
    EXPECT_EQ(world.FindObjectOfType<Recorder>()->label, "root");
    // Paths given to an object start below it, whereas World::FindObject takes the path from the
    // root's own name.
    EXPECT_EQ(root.Find("a/a1"), &a1);
    EXPECT_EQ(world.FindObject("root/a/a1"), &a1);
    EXPECT_EQ(a1.Path(), "root/a/a1");
    // Moves b in front of a, and the search order changes with it.
    b.SetSiblingIndex(0);
    EXPECT_EQ(labels(root.GetComponentsInChildren<Recorder>(true)), (Lines{"root", "b", "a1"}));
}

// A card that points at its own child (inside the template) and at a board (outside it).
class Card : public Cloneable<Card> {
public:
    Ref<GameObject> face;
    Ref<GameObject> board;
    Ref<Card> self;
    EventList<> onTurn;
    int value = 0;
};

TEST(Template, CopyRemapsInnerReferencesAndCarriesTemplateChanges) {
    World world;
    GameObject& board = world.CreateObject("board");
    // Built directly and not through a world, so its components get no hooks even though the
    // object is complete.
    GameObject tpl("Card");
    GameObject& face = tpl.AddChild("face");
    Card& card = tpl.AddComponent<Card>();
    card.face = face;
    card.board = board;
    // A reference to the component itself, which must point to the new component in a copy and not
    // back at the template.
    card.self = card;
    int configuredCalls = 0, runtimeCalls = 0;
    card.onTurn.AddConfiguredListener([&] { ++configuredCalls; });
    // Both counters are captured by reference and so are shared with any copied listener; raising
    // the copy's event shows which of the two kinds was carried over.
    card.onTurn.AddListener([&] { ++runtimeCalls; });

    card.value = 7;  // a change made to the template before copying
    // Passing a component copies its whole object with the children and returns the matching
    // component of the copy.
    Card& copy = world.Instantiate(card, &board);
    EXPECT_NE(&copy, &card);
    EXPECT_EQ(copy.value, 7);
    ASSERT_TRUE(copy.face);
    EXPECT_NE(copy.face.Get(), &face);
    EXPECT_EQ(copy.face->Parent(), &copy.GetGameObject());
    EXPECT_EQ(copy.board.Get(), &board) << "references outside the copied subtree are kept";
    EXPECT_EQ(copy.self.Get(), &copy);
    EXPECT_EQ(copy.GetGameObject().Parent(), &board);
    EXPECT_TRUE(copy.IsCreated()) << "copies into a live parent are live";
    EXPECT_FALSE(card.IsCreated()) << "templates never run hooks";
    copy.onTurn.Invoke();
    EXPECT_EQ(configuredCalls, 1);
    EXPECT_EQ(runtimeCalls, 0) << "run-time listeners are not copied";

    // Changing the template later reaches new copies alone: the next one reads 9 while the earlier
    // one keeps 7.
    card.value = 9;
    EXPECT_EQ(world.Instantiate(card, &board).value, 9);
    EXPECT_EQ(copy.value, 7);
}

}  // namespace
