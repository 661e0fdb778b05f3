/*
 * Drives a game frame by frame: Step advances the clock, starts waiting components, then runs
 * updates, systems and routines before EndOfFrame settles what was put off. Destruction and scene
 * loads asked for through Destroy and LoadScene are queued, so the frame's loops finish over
 * objects that still exist. Hooks can call back into the world at almost any point, so state flags
 * are set before a hook runs and the lists hooks may grow are walked by index. Routines are
 * coroutines polled from Step; each wait is stored in the coroutine's promise and tested by
 * WaitIsOver.
 */
#include "engine/core/world.h"

#include <algorithm>
#include <cstdlib>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "engine/core/log.h"

namespace Engine {
namespace {
// Top of a chain of worlds: each constructor saves the previous value in previousCurrent_, and the
// destructor puts it back if its world is still the current one.
World* currentWorld = nullptr;
}

// `top` is the outermost coroutine and is null once the routine has ended. `running` means its
// code is on the call stack, so its frame must not be destroyed yet. `hasOwner` tells a routine
// started without an owner from one whose owner has since died, as both give a null Ref.
struct World::RoutineRecord {
    std::uint64_t id;
    Ref<Component> owner;
    bool hasOwner;
    Routine::Handle top;
    bool cancelled = false;
    bool running = false;
};

World::World() : previousCurrent_(currentWorld) {
    currentWorld = this;
    CreateScene("Untitled");
}

// Scenes go first, while this world is still current and its routine list intact, because their
// disable and destroy hooks call back into it. Routines left after that, such as those without an
// owner, are then destroyed by hand, as a record does not free its coroutine frame.
World::~World() {
    for (auto& s : scenes_) UnloadScene(*s);
    if (survivors_) UnloadScene(*survivors_);
    for (auto& r : routines_)
        if (r->top) r->top.destroy();
    routines_.clear();
    scenes_.clear();
    survivors_.reset();
    if (currentWorld == this) currentWorld = previousCurrent_;
}

World* World::Current() { return currentWorld; }

// ---------------------------------------------------------------- scenes

void World::RegisterScene(SceneDefinition definition) {
    // A definition with the same name is replaced, so registering a scene twice leaves only the
    // later one.
    std::erase_if(definitions_, [&](const SceneDefinition& d) { return d.name == definition.name; });
    definitions_.push_back(std::move(definition));
}

bool World::HasScene(std::string_view nameOrPath) const {
    return std::any_of(definitions_.begin(), definitions_.end(),
                       [&](const SceneDefinition& d) { return d.name == nameOrPath || (!d.path.empty() && d.path == nameOrPath); });
}

bool World::LoadScene(std::string_view nameOrPath) {
    if (!HasScene(nameOrPath)) {
        Log::Error("[LoadScene] No scene named " + std::string(nameOrPath));
        return false;
    }
    // Only the name is kept; EndOfFrame does the loading. A second request in the same frame
    // overwrites the first.
    pendingScene_ = std::string(nameOrPath);
    return true;
}

bool World::LoadSceneNow(std::string_view nameOrPath) {
    auto def = std::find_if(definitions_.begin(), definitions_.end(), [&](const SceneDefinition& d) {
        return d.name == nameOrPath || (!d.path.empty() && d.path == nameOrPath);
    });
    if (def == definitions_.end()) {
        Log::Error("[LoadScene] No scene named " + std::string(nameOrPath));
        return false;
    }
    SceneDefinition definition = *def;  // the builder may register scenes
    for (auto& s : scenes_) UnloadScene(*s);
    scenes_.clear();
    active_ = nullptr;
#if defined(__GLIBC__)
    // The scene left took its pictures and sounds with it; without a trim the allocator keeps
    // the freed pages, and a phone's memory would hold every scene's peak for the whole walk.
    ::malloc_trim(0);
#endif

    auto scene = std::make_unique<Scene>(*this, definition.name, definition.path);
    Scene& s = *scene;
    scenes_.push_back(std::move(scene));
    active_ = &s;
    if (definition.build) definition.build(s);
    // The scene goes live only after its builder returns, so EnterLive meets finished trees. The
    // loop reads the size on each pass because hooks may add roots; objects visited twice come to
    // no harm, as ActivateComponent checks created_ and enabledCalled_.
    s.live_ = true;
    for (size_t i = 0; i < s.roots_.size(); ++i) EnterLive(*s.roots_[i]);
    sceneLoaded.Invoke(s);
    return true;
}

Scene& World::CreateScene(std::string name) {
    auto scene = std::make_unique<Scene>(*this, name, std::string());
    scene->live_ = true;
    Scene& s = *scene;
    scenes_.push_back(std::move(scene));
    active_ = &s;
    return s;
}

std::vector<Scene*> World::LoadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_) out.push_back(s.get());
    if (survivors_) out.push_back(survivors_.get());
    return out;
}

void World::DontDestroyOnLoad(GameObject& object) {
    if (!object.IsLive()) {
        Log::Error("[DontDestroyOnLoad] " + object.name + " is not in a loaded scene");
        return;
    }
    if (!survivors_) {
        survivors_ = std::make_unique<Scene>(*this, "DontDestroyOnLoad", std::string());
        survivors_->live_ = true;
    }
    // Only roots can change scene here, so a child is detached first. The owning pointer then
    // moves from one root list to the other and the whole subtree gets the new scene pointer; that
    // move itself calls no hooks.
    if (object.parent_ != nullptr) object.SetParent(nullptr);
    if (object.scene_ == survivors_.get()) return;
    auto& roots = object.scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == roots.end()) return;
    auto owned = std::move(*it);
    roots.erase(it);
    struct Move {
        static void To(GameObject& o, Scene* s) {
            o.scene_ = s;
            for (auto& c : o.children_) To(*c, s);
        }
    };
    Move::To(object, survivors_.get());
    survivors_->roots_.push_back(std::move(owned));
}

void World::UnloadScene(Scene& scene) {
    while (!scene.roots_.empty()) {
        GameObject& root = *scene.roots_.front();
        DestroyNow(root);
        // DestroyNow returns early for a root whose destruction is already under way and leaves it
        // in the list. Removing it here keeps the loop from spinning on the same root; only its
        // address is compared, as the object may be gone.
        if (!scene.roots_.empty() && scene.roots_.front().get() == &root) scene.roots_.erase(scene.roots_.begin());
    }
    scene.live_ = false;
}

// ---------------------------------------------------------------- objects

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    if (parent != nullptr) return parent->AddChild(std::move(name));
    if (active_ == nullptr) CreateScene("Untitled");
    return active_->CreateObject(std::move(name));
}

namespace {
// Announces each object and component of the subtree before copying begins, so a component copied
// early can already refer to one copied later.
void ReserveTree(CloneScope& scope, const GameObject& o) {
    scope.Reserve(o);
    for (const auto& c : o.Components()) scope.Reserve(*c);
    for (const auto& child : o.Children()) ReserveTree(scope, *child);
}
}  // namespace

// Works in three stages: the tree is cloned inside a CloneScope, then given its parent, scene and
// active state, and only then woken. Hooks therefore see a complete copy already in its place, and
// the scope has closed before the first of them runs.
GameObject& World::Instantiate(const GameObject& source, GameObject* parent) {
    std::unique_ptr<GameObject> copy;
    {
        CloneScope scope;
        ReserveTree(scope, source);
        struct Copier {
            static std::unique_ptr<GameObject> Tree(const GameObject& src) {
                std::unique_ptr<GameObject> out(new GameObject(src));
                for (const auto& c : src.components_) {
                    if (c->destroyed_) continue;
                    auto cc = c->Clone();
                    // A component that cannot be cloned is logged and left out; the rest of the
                    // copy goes ahead, so the copy may have fewer components than the source.
                    if (!cc) {
                        Log::Error("[Instantiate] " + c->TypeName() + " of " + src.name + " cannot be copied");
                        continue;
                    }
                    cc->owner_ = out.get();
                    out->components_.push_back(std::move(cc));
                }
                for (const auto& child : src.children_) {
                    auto cc = Tree(*child);
                    cc->parent_ = out.get();
                    out->children_.push_back(std::move(cc));
                }
                return out;
            }
        };
        copy = Copier::Tree(source);
    }
    Scene* scene = parent ? parent->scene_ : active_;
    if (scene == nullptr) scene = &CreateScene("Untitled");
    struct Place {
        // Active state is worked out from the top down: under an inactive parent each copied
        // object becomes inactive whatever its own activeSelf_ says, and EnterLive then wakes
        // nothing.
        static void Set(GameObject& o, Scene* s, bool parentActive) {
            o.scene_ = s;
            o.activeInHierarchy_ = parentActive && o.activeSelf_;
            for (auto& c : o.children_) Set(*c, s, o.activeInHierarchy_);
        }
    };
    GameObject& ref = *copy;
    copy->parent_ = parent;
    Place::Set(*copy, parent ? parent->scene_ : scene, parent ? parent->activeInHierarchy_ : true);
    if (parent != nullptr)
        parent->children_.push_back(std::move(copy));
    else
        scene->roots_.push_back(std::move(copy));
    if (ref.IsLive()) EnterLive(ref);
    return ref;
}

void* World::MatchCopy(const Component& original, GameObject& copy) const {
    // The copy's components keep the original's order, minus any that could not be copied.
    const auto& from = original.GetGameObject().components_;
    size_t index = 0;
    for (const auto& c : from) {
        if (c.get() == &original) break;
        if (!c->destroyed_) ++index;
    }
    for (const auto& c : copy.components_)
        if (typeid(*c) == typeid(original) && index-- == 0) return c.get();
    for (const auto& c : copy.components_)
        if (typeid(*c) == typeid(original)) return c.get();
    // Reached when the copy has no component of the original's exact type. The templated
    // Instantiate dereferences the result at once, so there is no null return.
    Log::Error("[Instantiate] the copy of " + original.TypeName() + " is missing");
    std::abort();
}

void World::Destroy(GameObject* object) {
    if (object == nullptr || object->destroyPending_) return;
    // The flag keeps an object from being queued twice. Components have no such flag; a repeated
    // entry is dropped in EndOfFrame when its Ref no longer resolves.
    object->destroyPending_ = true;
    pendingDestroyObjects_.emplace_back(object);
}

void World::Destroy(Component* component) {
    if (component == nullptr || component->destroyed_) return;
    pendingDestroyComponents_.emplace_back(component);
}

void World::DestroyImmediate(GameObject* object) {
    if (object != nullptr) DestroyNow(*object);
}

GameObject* World::FindObject(std::string_view path) const {
    // "Canvas/Panel/Button" splits at the first slash into the root "Canvas" and the rest
    // "Panel/Button", which the root looks up. A path without a slash names a root. If the rest is
    // not found, the search goes on in the next scene.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    for (Scene* s : LoadedScenes()) {
        GameObject* root = s->FindRoot(rootName);
        if (root == nullptr) continue;
        if (slash == std::string_view::npos) return root;
        if (GameObject* found = root->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

// ---------------------------------------------------------------- lifecycle

void World::OnAttached(Component& component) { ActivateComponent(component); }

// Carries a change of effective active state down the tree. It stops where the state comes out
// unchanged, because the children depend on nothing else from above.
void World::RefreshActive(GameObject& object, bool parentActive) {
    const bool now = parentActive && object.activeSelf_;
    if (now == object.activeInHierarchy_) return;
    object.activeInHierarchy_ = now;
    if (object.IsLive()) {
        for (size_t i = 0; i < object.components_.size(); ++i) {
            Component& c = *object.components_[i];
            if (object.activeInHierarchy_ != now) break;  // a hook flipped it again
            if (now)
                ActivateComponent(c);
            else
                DeactivateComponent(c);
        }
    }
    // Passes the object's present state, not `now`, since a hook in the loop above may have
    // flipped it.
    for (size_t i = 0; i < object.children_.size(); ++i) RefreshActive(*object.children_[i], object.activeInHierarchy_);
}

// Inactive subtrees are skipped, so their components do not get OnCreate yet; RefreshActive
// reaches them through ActivateComponent once they become active.
void World::EnterLive(GameObject& object) {
    if (!object.activeInHierarchy_) return;
    for (size_t i = 0; i < object.components_.size() && object.activeInHierarchy_; ++i)
        ActivateComponent(*object.components_[i]);
    for (size_t i = 0; i < object.children_.size(); ++i) EnterLive(*object.children_[i]);
}

// Takes a component through OnCreate once in its life and OnEnable once per activation. A
// component that is disabled on an active object still gets OnCreate.
void World::ActivateComponent(Component& c) {
    if (c.destroyed_) return;
    if (!c.created_) {
        c.created_ = true;
        c.slot_ = static_cast<int>(components_.size());
        components_.push_back(&c);
        c.OnCreate();
        // OnCreate may have destroyed the component or deactivated its object, in which case
        // OnEnable must not follow.
        if (c.destroyed_ || !c.owner_->activeInHierarchy_) return;
    }
    if (c.enabled_ && !c.enabledCalled_) {
        // Set before the hook, so an OnEnable that disables its own component gets a matching
        // OnDisable. OnStart is only queued here; RunStarts calls it later.
        c.enabledCalled_ = true;
        if (!c.started_) pendingStart_.emplace_back(&c);
        c.OnEnable();
    }
}

// enabledCalled_ pairs each OnDisable with an earlier OnEnable. It is cleared before the hook, so
// StartRoutine refuses a routine begun inside OnDisable, which would otherwise outlive the stop
// just made.
void World::DeactivateComponent(Component& c) {
    if (!c.enabledCalled_) return;
    c.enabledCalled_ = false;
    StopRoutines(&c);
    c.OnDisable();
}

void World::SetComponentEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    // On an object that is inactive or not live only the flag changes; ActivateComponent reads it
    // when the object wakes.
    if (!c.owner_->IsLive() || !c.owner_->activeInHierarchy_) return;
    if (enabled)
        ActivateComponent(c);
    else
        DeactivateComponent(c);
}

// Runs a parent's hooks before its children's. destroyed_ is set before OnDestroy so that a hook
// reaching the same component again finds it finished, and a component that never had OnCreate
// gets no OnDestroy.
void World::RunDestroyHooks(GameObject& object) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroyed_) continue;
        c.destroyed_ = true;
        StopRoutines(&c);
        if (c.created_) c.OnDestroy();
        Unregister(c);
    }
    for (size_t i = 0; i < object.children_.size(); ++i) RunDestroyHooks(*object.children_[i]);
}

// Disables the whole subtree, runs its destroy hooks, then frees it. The destroying_ flag turns a
// nested call from one of those hooks into a no-op.
void World::DestroyNow(GameObject& object) {
    if (object.destroying_) return;
    object.destroying_ = true;
    if (object.IsLive() && object.activeInHierarchy_) {
        // Disable hooks first, as if the object were deactivated, then the destroy hooks.
        struct Off {
            static void Tree(World& w, GameObject& o) {
                if (!o.activeInHierarchy_) return;
                for (size_t i = 0; i < o.components_.size(); ++i) w.DeactivateComponent(*o.components_[i]);
                for (size_t i = 0; i < o.children_.size(); ++i) Tree(w, *o.children_[i]);
            }
        };
        Off::Tree(*this, object);
    }
    RunDestroyHooks(object);
    auto& siblings = object.SiblingList();
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == siblings.end()) {
        Log::Error("[Destroy] " + object.name + " is a template root; its owner releases it");
        return;
    }
    // Ownership is taken out of the list before the entry is erased, so the object's destructors
    // run when the sibling list is already consistent.
    std::unique_ptr<GameObject> owned = std::move(*it);
    siblings.erase(it);
    owned.reset();
}

// The component is freed when its entry leaves the owner's list, so `c` must not be touched after
// that last step.
void World::DestroyComponentNow(Component& c) {
    if (c.destroyed_) return;
    DeactivateComponent(c);
    c.destroyed_ = true;
    StopRoutines(&c);
    if (c.created_) c.OnDestroy();
    Unregister(c);
    auto& list = c.owner_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

void World::Unregister(Component& c) {
    if (c.slot_ < 0) return;
    // The slot is nulled, not erased: Step may be walking components_ by index, and a shift would
    // make it skip a component. EndOfFrame closes the gaps.
    components_[static_cast<size_t>(c.slot_)] = nullptr;
    c.slot_ = -1;
    componentsNeedCompact_ = true;
}

void World::RunStarts() {
    // Starts may create components that need starting too; a few rounds settle it.
    for (int round = 0; round < 8 && !pendingStart_.empty(); ++round) {
        // The batch is moved out first because OnStart may queue more components. Whatever is left
        // after eight rounds waits for the next frame.
        auto batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (auto& ref : batch) {
            Component* c = ref.Get();
            // A component disabled since it was queued is dropped here; as started_ is still
            // false, ActivateComponent queues it again when it is next enabled. The started_ test
            // catches one queued twice.
            if (c == nullptr || c->started_ || !c->enabledCalled_) continue;
            c->started_ = true;
            c->OnStart();
        }
    }
}

void World::EndOfFrame() {
    // Destroy hooks may queue further destruction, so both queues are drained until empty.
    while (!pendingDestroyObjects_.empty() || !pendingDestroyComponents_.empty()) {
        auto components = std::move(pendingDestroyComponents_);
        pendingDestroyComponents_.clear();
        for (auto& ref : components)
            if (Component* c = ref.Get()) DestroyComponentNow(*c);
        auto objects = std::move(pendingDestroyObjects_);
        pendingDestroyObjects_.clear();
        for (auto& ref : objects)
            if (GameObject* o = ref.Get()) DestroyNow(*o);
    }
    if (!pendingScene_.empty()) {
        // The name is taken and cleared before loading, so a LoadScene call made by the new
        // scene's builder or hooks is kept for the next frame.
        std::string name = std::move(pendingScene_);
        pendingScene_.clear();
        LoadSceneNow(name);
    }
    // Runs after the scene load so that slots nulled by unloading go too. Each slot_ is
    // renumbered, because Unregister uses it as an index.
    if (componentsNeedCompact_) {
        std::erase(components_, nullptr);
        for (size_t i = 0; i < components_.size(); ++i) components_[i]->slot_ = static_cast<int>(i);
        componentsNeedCompact_ = false;
    }
    CompactRoutines();
}

// ---------------------------------------------------------------- systems

void World::InsertSystem(std::unique_ptr<WorldSystem> system) {
    // After every system of the same or an earlier phase: stable, so equal phases keep their order.
    const SystemPhase phase = system->Phase();
    // With phases 300, 400 and 500 in the list, a new 400 goes in just before the 500, after the
    // existing 400.
    auto at = std::find_if(systems_.begin(), systems_.end(), [&](const auto& s) { return s->Phase() > phase; });
    systems_.insert(at, std::move(system));
}

// A component enabled from a system's hook may install a system (the first body installs
// physics): hooks walk a copy, and a system added meanwhile runs from its next hook on.
std::vector<WorldSystem*> World::SystemsNow() const {
    std::vector<WorldSystem*> out;
    out.reserve(systems_.size());
    for (const auto& s : systems_) out.push_back(s.get());
    return out;
}

// ---------------------------------------------------------------- frame

void World::Step(float unscaledDeltaTime) {
    time.frameCount++;
    time.unscaledDeltaTime = unscaledDeltaTime;
    time.unscaledTime += unscaledDeltaTime;
    time.deltaTime = unscaledDeltaTime * time.timeScale;
    time.time += time.deltaTime;

    input.BeginFrame();
    RunStarts();

    // Runs as many fixed steps as scaled time has room for. At 0.02 per step, a first frame of
    // 0.05 runs two and carries about 0.01 over to the next frame; with timeScale 0 no time builds
    // up. The small tolerance keeps rounding from putting off a step that is due.
    while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-7) {
        time.fixedTime += time.fixedDeltaTime;
        time.fixedStepCount++;
        const float frameDelta = time.deltaTime;
        time.deltaTime = time.fixedDeltaTime;
        time.inFixedStep = true;
        // The size is read on each pass since hooks may append components. Those are passed over
        // until started_ is set, so one created after RunStarts gets its first update next frame.
        for (size_t i = 0; i < components_.size(); ++i)
            if (Component* c = components_[i]; c && c->enabledCalled_ && c->started_) c->OnFixedUpdate();
        for (WorldSystem* s : SystemsNow()) s->OnFixedStep(*this);
        ResumeRoutines(Routine::WaitKind::Fixed);
        time.inFixedStep = false;
        time.deltaTime = frameDelta;
    }

    for (WorldSystem* s : SystemsNow()) s->OnInput(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->enabledCalled_ && c->started_) c->OnUpdate();
    ResumeRoutines(Routine::WaitKind::Frame);
    for (size_t i = 0; i < components_.size(); ++i)
        if (Component* c = components_[i]; c && c->enabledCalled_ && c->started_) c->OnLateUpdate();
    for (WorldSystem* s : SystemsNow()) s->OnLayout(*this);
    EndOfFrame();
}

void World::Quit() {
    if (quitRequested_) return;
    // Set before the event is raised, so a listener that calls Quit again returns at once.
    quitRequested_ = true;
    applicationQuit.Invoke();
}

// ---------------------------------------------------------------- routines

void Routine::WaitAwaiter::await_suspend(Handle h) {
    // Only records what the routine waits for; ResumeRoutines tests it later. waitFrame holds the
    // count at the start of the wait, in fixed steps for Fixed and in frames otherwise. A
    // half-second wait begun at time 10 stores `until` as 10.5, and only the two timed kinds read
    // it.
    auto& p = h.promise();
    World& w = *p.world;
    p.wait = kind;
    p.waitFrame = kind == WaitKind::Fixed ? w.time.fixedStepCount : w.time.frameCount;
    p.until = (kind == WaitKind::Realtime ? w.time.unscaledTime : w.time.time) + seconds;
    p.predicate = std::move(predicate);
}

std::coroutine_handle<> Routine::ChildAwaiter::await_suspend(Handle h) {
    // Links parent and child both ways: `child` lets ResumeRoutines find the innermost coroutine,
    // and `continuation` lets FinalAwaiter return to the parent.
    parent = h;
    child.promise().world = h.promise().world;
    child.promise().continuation = h;
    h.promise().child = child;
    return child;  // the child runs now, until its first wait
}

void Routine::ChildAwaiter::await_resume() {
    if (!child) return;
    // The error is copied out before the child's frame, which holds it, is destroyed. The parent's
    // link is cleared too, or ResumeRoutines would follow it into freed memory. Rethrowing makes
    // the child's failure appear at the parent's co_await.
    std::exception_ptr error = child.promise().error;
    if (parent) parent.promise().child = {};
    child.destroy();
    child = {};
    if (error) std::rethrow_exception(error);
}

std::coroutine_handle<> Routine::FinalAwaiter::await_suspend(Handle h) noexcept {
    // A finished child continues its parent within the same resume. The outermost coroutine has no
    // continuation, so control returns to StartRoutine or ResumeRoutines.
    if (auto parent = h.promise().continuation) return parent;
    return std::noop_coroutine();
}

RoutineHandle World::StartRoutine(Component* owner, Routine routine) {
    if (owner != nullptr && !owner->enabledCalled_) {
        Log::Error("[StartRoutine] " + owner->TypeName() + " on " + owner->GetGameObject().name +
                   " is inactive or disabled; the routine was not started");
        return {};
    }
    Routine::Handle h = routine.Release();
    if (!h) return {};
    h.promise().world = this;
    auto record = std::make_unique<RoutineRecord>(RoutineRecord{nextRoutineId_++, Ref<Component>(owner), owner != nullptr, h});
    // Stays valid if the body starts more routines: records live on the heap, and only the
    // pointers move when routines_ grows.
    RoutineRecord& r = *record;
    routines_.push_back(std::move(record));
    r.running = true;
    ++routineDepth_;
    // The body runs at once up to its first wait, so the routine may already be over when the
    // handle is returned.
    h.resume();
    --routineDepth_;
    r.running = false;
    RoutineHandle handle{r.id};
    if (h.done() || r.cancelled) FinishRoutine(r);
    return handle;
}

// Frees the coroutine and leaves a record with a null `top` for CompactRoutines to remove. An
// error that escaped the routine is logged here and goes no further, so the frame carries on.
void World::FinishRoutine(RoutineRecord& r) {
    if (!r.top) return;
    if (r.top.done() && r.top.promise().error) {
        try {
            std::rethrow_exception(r.top.promise().error);
        } catch (const std::exception& e) {
            Log::Error(std::string("[Routine] stopped by an error: ") + e.what());
        } catch (...) {
            Log::Error("[Routine] stopped by an error");
        }
    }
    r.top.destroy();
    r.top = {};
    r.cancelled = true;
}

void World::StopRoutine(RoutineHandle handle) {
    for (auto& r : routines_) {
        if (r->id != handle.id || !r->top) continue;
        r->cancelled = true;
        // A coroutine frame may not be destroyed while its code is executing. A routine that stops
        // itself is only marked, and whoever resumed it finishes it on return.
        if (!r->running) FinishRoutine(*r);
    }
}

void World::StopRoutines(const Component* owner) {
    for (size_t i = 0; i < routines_.size(); ++i) {
        RoutineRecord& r = *routines_[i];
        if (!r.top || !r.hasOwner) continue;
        Component* o = r.owner.Get();
        // Routines whose owner no longer exists are stopped along with those of `owner`. Routines
        // started without an owner were skipped above.
        if (o != nullptr && o != owner) continue;
        r.cancelled = true;
        if (!r.running) FinishRoutine(r);
    }
}

bool World::IsRoutineRunning(RoutineHandle handle) const {
    return std::any_of(routines_.begin(), routines_.end(),
                       [&](const auto& r) { return r->id == handle.id && r->top && !r->cancelled; });
}

int World::RunningRoutineCount() const {
    return static_cast<int>(
        std::count_if(routines_.begin(), routines_.end(), [](const auto& r) { return r->top && !r->cancelled; }));
}

bool World::WaitIsOver(const Routine::promise_type& p, Routine::WaitKind phase) const {
    using K = Routine::WaitKind;
    // Fixed waits end only in the fixed phase and the other kinds only in the frame phase.
    if (p.wait == K::Fixed) return phase == K::Fixed && time.fixedStepCount > p.waitFrame;
    if (phase != K::Frame) return false;
    // A wait lasts at least until the next frame: one begun during OnUpdate in frame 5 is not over
    // when routines resume later in frame 5, even for zero seconds.
    if (time.frameCount <= p.waitFrame && p.wait != K::None) return false;
    switch (p.wait) {
        case K::None:
        case K::Frame: return true;
        case K::Seconds: return time.time + 1e-7 >= p.until;
        case K::Realtime: return time.unscaledTime + 1e-7 >= p.until;
        case K::Predicate: return !p.predicate || p.predicate();
        case K::Fixed: return false;
    }
    return false;
}

void World::ResumeRoutines(Routine::WaitKind phase) {
    // Routines started during this pass are appended past `count`; they have already run to their
    // first wait and are not looked at until the next pass.
    const size_t count = routines_.size();
    for (size_t i = 0; i < count; ++i) {
        RoutineRecord& r = *routines_[i];
        if (!r.top || r.cancelled) continue;
        if (r.hasOwner && r.owner.Get() == nullptr) {
            FinishRoutine(r);
            continue;
        }
        // Only the innermost child is suspended on a wait of its own; its ancestors are waiting
        // for it, so it is the one to test and resume.
        Routine::Handle inner = r.top;
        while (inner.promise().child) inner = inner.promise().child;
        if (!WaitIsOver(inner.promise(), phase)) continue;
        // Cleared before resuming, because the body stores its next wait in these same fields.
        inner.promise().wait = Routine::WaitKind::None;
        inner.promise().predicate = nullptr;
        r.running = true;
        ++routineDepth_;
        inner.resume();
        --routineDepth_;
        r.running = false;
        // Looks at `top`, not `inner`: a child that finished may already have been destroyed by
        // its parent.
        if (r.top.done() || r.cancelled) FinishRoutine(r);
    }
}

void World::CompactRoutines() {
    // If Step is called from inside a routine, an outer StartRoutine or ResumeRoutines still holds
    // a reference to a record, so removal waits for a later frame.
    if (routineDepth_ > 0) return;
    std::erase_if(routines_, [](const auto& r) { return !r->top; });
}

}  // namespace Engine
