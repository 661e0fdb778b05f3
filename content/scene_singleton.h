// Components that exist once per type (the scenario database, the scene configurator, the
// string-table holder). `Instance()` finds the live one in the loaded scenes or makes one; a
// second component of the same type destroys its object; a type that survives scene loads says
// so in IsDontDestroyOnLoad(). Init() marks the singleton ready and tells whoever waits for it.
// The recorded instance and the shutting-down flag are kept per world (a service of the world),
// so that a new world starts as a new process would, with nothing to reset by hand.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/event_list.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace Rovanter {

class ISingleton {
  public:
    virtual ~ISingleton() = default;
    virtual void Init() = 0;
    virtual bool IsInit() const = 0;
    virtual bool IsDontDestroyOnLoad() const = 0;
};

// "Rovanter.ScenarioDataBase": names as the rest of the system writes them, dots not colons.
std::string DottedTypeName(const std::type_info& type);

template <class T>
class SceneSingleton : public Engine::Component, public ISingleton {
  public:
    Engine::EventList<> OnSingletonInitialized;

    static T* Instance() {
        Engine::World* world = Engine::World::Current();
        if (!world) return nullptr;
        return Instance(*world);
    }

    static T* Instance(Engine::World& world) {
        Record& record = RecordOf(world);
        Engine::Ref<T>& _instance = record.instance;
        if (T* live = _instance.Get()) return live;
        _instance = world.FindObjectOfType<T>(true);
        if (!_instance) {
            if (record.isShuttingDown) {
                Engine::Log::Warning("Trying to access " + FullName() + " while game is shutting down");
                return nullptr;
            }
            T& made = world.CreateObject(FullName()).template AddComponent<T>();
            _instance = &made;
        }
        if (T* live = _instance.Get(); live && !live->IsInit()) live->Init();
        return _instance.Get();
    }

    static bool IsAvailable() {
        Engine::World* world = Engine::World::Current();
        return world && IsAvailable(*world);
    }
    static bool IsAvailable(const Engine::World& world) { return Find(world) != nullptr; }
    // The recorded live instance of `world`, never made.
    static T* Find(const Engine::World& world) {
        const Record* record = world.GetService<Record>();
        return record ? record->instance.Get() : nullptr;
    }

    void Init() override {
        _isInit = true;
        if (OnSingletonInitialized.HasListeners()) OnSingletonInitialized.Invoke();
    }
    bool IsInit() const override { return _isInit; }
    bool IsDontDestroyOnLoad() const override { return false; }

    static std::string FullName() { return DottedTypeName(typeid(T)); }

  protected:
    // The application is quitting: later Instance() calls must not resurrect the singleton.
    virtual void OnApplicationQuit() { RecordOf(GetWorld()).isShuttingDown = true; }

    void OnCreate() override {
        quitListener_ = GetWorld().applicationQuit.AddListener([this] { OnApplicationQuit(); });
        Engine::Ref<T>& _instance = RecordOf(GetWorld()).instance;
        T* self = static_cast<T*>(this);
        const std::string& name = GetGameObject().name;
        if (!_instance) {
            Engine::Log::Info(name + " Awake setting instance as T type " + FullName());
            _instance = self;
            KeepAcrossLoads();
            Init();
        } else if (_instance.Get() != self) {
            Engine::Log::Warning(name + " Awake, _instance NOT null and NOT as T type " + FullName() +
                                 " _instance is type " + DottedTypeName(typeid(*_instance.Get())));
            GetWorld().Destroy(&GetGameObject());
        } else {
            Engine::Log::Warning(name + " Awake, _instance NOT null, _instance is T " +
                                 DottedTypeName(typeid(*_instance.Get())));
            KeepAcrossLoads();
        }
    }

    void OnDestroy() override { GetWorld().applicationQuit.RemoveListener(quitListener_); }

  private:
    // One per world and per T.
    struct Record {
        Engine::Ref<T> instance;
        bool isShuttingDown = false;
    };
    static Record& RecordOf(Engine::World& world) { return world.template Service<Record>(); }

    void KeepAcrossLoads() {
        if (!IsDontDestroyOnLoad()) return;
        if (GetGameObject().Parent()) GetGameObject().SetParent(nullptr);
        GetWorld().DontDestroyOnLoad(GetGameObject());
    }

    bool _isInit = false;
    Engine::ListenerId quitListener_ = 0;
};

}  // namespace Rovanter
