// Scene objects: a named node with a parent, ordered children, an active flag, a layer, a tag
// and components. An object either belongs to a scene of a World, or stands alone as a
// template (never live: its components get no lifecycle calls until copied into a scene).
#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/object.h"

namespace Engine {

class Component;
class Scene;
class World;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool IsDestroyPending() const { return destroyPending_; }

    GameObject* Parent() const { return parent_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    GameObject& Child(int index) const { return *children_.at(static_cast<size_t>(index)); }
    std::span<const std::unique_ptr<GameObject>> Children() const { return children_; }
    // A new child at the end of the children (live at once if this object is live).
    GameObject& AddChild(std::string childName);
    // Moves this object under `newParent` (nullptr: to its scene's roots) at `index` (-1: last).
    void SetParent(GameObject* newParent, int index = -1);
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(-1); }
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    // Descendant by relative path "Panel/Button"; none when absent.
    GameObject* Find(std::string_view path) const;
    // "Root/Panel/Button".
    std::string Path() const;
    bool IsChildOf(const GameObject& ancestor) const;

    Scene* GetScene() const { return scene_; }
    World* GetWorld() const;
    bool IsLive() const;

    template <class T, class... A>
    T& AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        auto component = std::make_unique<T>(std::forward<A>(args)...);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }
    // Adds a component and configures it before its creation hook runs.
    template <class T, class F>
        requires std::is_invocable_v<F, T&>
    T& AddComponentWith(F&& configure) {
        auto component = std::make_unique<T>();
        configure(*component);
        T& ref = *component;
        Attach(std::move(component));
        return ref;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(*c)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(*c)) out.push_back(t);
        return out;
    }
    // This object and its descendants in hierarchy order.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (auto* t = GetComponent<T>()) return t;
        for (const auto& child : children_)
            if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        CollectInChildren(out, includeInactive);
        return out;
    }
    // This object and its ancestors, nearest first.
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const {
        for (const GameObject* o = this; o != nullptr; o = o->parent_)
            if (includeInactive || o->activeInHierarchy_)
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    std::span<const std::unique_ptr<Component>> Components() const { return components_; }

private:
    friend class World;
    friend class Scene;

    GameObject(const GameObject& other);  // used by World::Instantiate inside a CloneScope

    void Attach(std::unique_ptr<Component> component);
    static bool IsComponentDestroyed(const Component& c);
    template <class T>
    void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !IsComponentDestroyed(*c)) out.push_back(t);
        for (const auto& child : children_) child->CollectInChildren(out, includeInactive);
    }
    std::vector<std::unique_ptr<GameObject>>& SiblingList();

    GameObject* parent_ = nullptr;
    Scene* scene_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyPending_ = false;
    bool destroying_ = false;
};

}  // namespace Engine

#include "engine/core/component.h"
