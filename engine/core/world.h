// The World runs one game: its scenes, the lifecycle of every component, routines, time,
// input and the frame loop. Backends (headless, SDL2) own a World and call Step once per frame.
//
// Frame order (Step):
//   input -> starts -> fixed steps (OnFixedUpdate, systems, fixed routines) -> systems' input
//   (pointer events) -> OnUpdate -> routines -> OnLateUpdate -> systems' layout ->
//   end of frame (deferred destruction, then a requested scene load).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/game_object.h"
#include "engine/core/input.h"
#include "engine/core/math.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"

namespace Engine {

// Where a system runs among the others in each of its hooks. Systems run in this order whatever
// order they were added in (systems of the same phase: in the order added):
//   Network   transfers polled first, so a reply is seen by this frame's game code
//   Platform  device services (location, screen sleep)
//   Physics   the fixed step of every scene's physics world, contacts delivered after it
//   UI        pointer events and hit tests (input hook), canvas placement and layout (layout hook)
//   Camera    cameras follow what physics and layout placed
//   Audio     sources follow their objects last
// Routines are the world's own: fixed routines resume after the systems' fixed step, frame
// routines after every OnUpdate (see the frame order above).
enum class SystemPhase : int { Network = 100, Platform = 200, Physics = 300, UI = 400, Camera = 500, Audio = 600 };

// Engine-wide services that hook into the frame (UI events and layout, physics, audio).
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual SystemPhase Phase() const = 0;
    virtual void OnFixedStep(World&) {}
    virtual void OnInput(World&) {}
    virtual void OnLayout(World&) {}
};

class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static lookups (singletons) use: the most recently created one still alive.
    static World* Current();

    GameTime time;
    Input input;
    Screen screen;

    // --- scenes
    void RegisterScene(SceneDefinition definition);
    bool HasScene(std::string_view nameOrPath) const;
    // Single mode: at the end of the current frame every loaded scene is unloaded (objects
    // marked to survive scene loads stay), the scene is built and sceneLoaded is raised.
    // Returns false (and logs an error) when no scene has that name or path.
    bool LoadScene(std::string_view nameOrPath);
    bool LoadSceneNow(std::string_view nameOrPath);
    bool IsSceneLoadPending() const { return !pendingScene_.empty(); }
    // An empty live scene (tests, tools); it becomes the active scene.
    Scene& CreateScene(std::string name);
    Scene* ActiveScene() const { return active_; }
    std::string ActiveSceneName() const { return active_ ? active_->Name() : std::string(); }
    std::vector<Scene*> LoadedScenes() const;  // the survivors' scene last
    void DontDestroyOnLoad(GameObject& object);
    EventList<Scene&> sceneLoaded;

    // --- objects
    // A new root object in the active scene, or a child of `parent`.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Deep copy of `source` (a template or a live object) under `parent` (nullptr: active
    // scene's roots). References inside the copied subtree point into the copy.
    GameObject& Instantiate(const GameObject& source, GameObject* parent = nullptr);
    template <class T>
    T& Instantiate(const T& component, GameObject* parent = nullptr) {
        GameObject& copy = Instantiate(component.GetGameObject(), parent);
        return *static_cast<T*>(MatchCopy(component, copy));
    }
    // Takes effect at the end of the current frame.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    void DestroyImmediate(GameObject* object);

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (Scene* s : LoadedScenes())
            for (const auto& root : s->Roots())
                if (auto* t = root->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (Scene* s : LoadedScenes())
            for (const auto& root : s->Roots()) {
                auto part = root->GetComponentsInChildren<T>(includeInactive);
                out.insert(out.end(), part.begin(), part.end());
            }
        return out;
    }
    // "Canvas/Panel/Button" from the roots of the loaded scenes.
    GameObject* FindObject(std::string_view path) const;

    // --- routines
    RoutineHandle StartRoutine(Component* owner, Routine routine);
    void StopRoutine(RoutineHandle handle);
    void StopRoutines(const Component* owner);
    bool IsRoutineRunning(RoutineHandle handle) const;
    int RunningRoutineCount() const;

    // --- systems
    template <class T, class... A>
    T& AddSystem(A&&... args) {
        auto system = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *system;
        InsertSystem(std::move(system));
        return ref;
    }
    template <class T>
    T* GetSystem() const {
        for (const auto& s : systems_)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }

    // --- services: one object per type that this world's game code shares (the running
    // scenario, the scenario events, the singletons' records). Looked up by type; a world
    // made for a test starts with none, so nothing carries over from one world to the next.
    // Installed: the world only points at it; the owner removes it before it goes.
    template <class T>
    void SetService(T* service) {
        auto& slot = services_[std::type_index(typeid(T))];
        slot.owned.reset();
        slot.object = service;
    }
    // Removes an installed service only if it is still `service` (a newer one stays).
    template <class T>
    void RemoveService(const T* service) {
        auto at = services_.find(std::type_index(typeid(T)));
        if (at != services_.end() && at->second.object == service && !at->second.owned) services_.erase(at);
    }
    template <class T>
    T* GetService() const {
        auto at = services_.find(std::type_index(typeid(T)));
        return at == services_.end() ? nullptr : static_cast<T*>(at->second.object);
    }
    // The world's own instance, made on first use and kept until the world goes.
    template <class T>
    T& Service() {
        auto& slot = services_[std::type_index(typeid(T))];
        if (!slot.object) {
            slot.owned = std::unique_ptr<void, void (*)(void*)>(new T(), [](void* p) { delete static_cast<T*>(p); });
            slot.object = slot.owned.get();
        }
        return *static_cast<T*>(slot.object);
    }

    // --- frame
    void Step(float unscaledDeltaTime);
    // Raises applicationQuit once and asks the backend to stop.
    void Quit();
    bool QuitRequested() const { return quitRequested_; }
    EventList<> applicationQuit;

private:
    friend class GameObject;
    friend class Component;

    struct RoutineRecord;

    // lifecycle
    void OnAttached(Component& component);
    void RefreshActive(GameObject& object, bool parentActive);
    void EnterLive(GameObject& object);
    void ActivateComponent(Component& component);
    void DeactivateComponent(Component& component);
    void SetComponentEnabled(Component& component, bool enabled);
    void DestroyNow(GameObject& object);
    void DestroyComponentNow(Component& component);
    void RunDestroyHooks(GameObject& object);
    void Unregister(Component& component);
    void RunStarts();
    void EndOfFrame();
    void UnloadScene(Scene& scene);
    void* MatchCopy(const Component& original, GameObject& copy) const;
    void InsertSystem(std::unique_ptr<WorldSystem> system);
    std::vector<WorldSystem*> SystemsNow() const;

    // routines
    void ResumeRoutines(Routine::WaitKind phase);
    bool WaitIsOver(const Routine::promise_type& p, Routine::WaitKind phase) const;
    void FinishRoutine(RoutineRecord& record);
    void CompactRoutines();

    std::vector<SceneDefinition> definitions_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    std::string pendingScene_;

    std::vector<Component*> components_;  // created components; null slots are compacted at frame end
    bool componentsNeedCompact_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<GameObject>> pendingDestroyObjects_;
    std::vector<Ref<Component>> pendingDestroyComponents_;

    std::vector<std::unique_ptr<RoutineRecord>> routines_;
    std::uint64_t nextRoutineId_ = 1;
    int routineDepth_ = 0;

    std::vector<std::unique_ptr<WorldSystem>> systems_;
    struct ServiceSlot {
        void* object = nullptr;
        std::unique_ptr<void, void (*)(void*)> owned{nullptr, [](void*) {}};
    };
    std::unordered_map<std::type_index, ServiceSlot> services_;
    bool quitRequested_ = false;
    World* previousCurrent_ = nullptr;
};

}  // namespace Engine
