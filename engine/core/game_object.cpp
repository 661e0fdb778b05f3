#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace Engine {

GameObject::GameObject(std::string objectName) : name(std::move(objectName)) {}

GameObject::GameObject(const GameObject& other)
    : Object(other), name(other.name), tag(other.tag), layer(other.layer), activeSelf_(other.activeSelf_),
      activeInHierarchy_(false) {}

GameObject::~GameObject() {
    // Components go first so that none outlives the children it may point into.
    components_.clear();
    children_.clear();
}

World* GameObject::GetWorld() const { return scene_ ? &scene_->GetWorld() : nullptr; }

bool GameObject::IsLive() const { return scene_ != nullptr && scene_->IsLive(); }

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    if (World* w = GetWorld()) {
        w->RefreshActive(*this, parentActive);
    } else {
        // A template: keep the flags right for when it is copied, no hooks.
        struct Flags {
            static void Set(GameObject& o, bool parent) {
                o.activeInHierarchy_ = parent && o.activeSelf_;
                for (auto& c : o.children_) Set(*c, o.activeInHierarchy_);
            }
        };
        Flags::Set(*this, parentActive);
    }
}

GameObject& GameObject::AddChild(std::string childName) {
    auto child = std::make_unique<GameObject>(std::move(childName));
    child->parent_ = this;
    child->scene_ = scene_;
    child->activeInHierarchy_ = activeInHierarchy_;
    GameObject& ref = *child;
    children_.push_back(std::move(child));
    return ref;
}

std::vector<std::unique_ptr<GameObject>>& GameObject::SiblingList() {
    static std::vector<std::unique_ptr<GameObject>> none;
    if (parent_) return parent_->children_;
    if (scene_) return scene_->roots_;
    return none;
}

namespace {
void SetSceneRecursive(GameObject& o, Scene* scene, void (*assign)(GameObject&, Scene*)) {
    assign(o, scene);
    for (const auto& c : o.Children()) SetSceneRecursive(*c, scene, assign);
}
}  // namespace

void GameObject::SetParent(GameObject* newParent, int index) {
    if (newParent == parent_ && index < 0) return;
    for (const GameObject* p = newParent; p != nullptr; p = p->parent_) {
        if (p == this) {
            Log::Error("[SetParent] " + name + " cannot become a child of its own descendant");
            return;
        }
    }
    Scene* targetScene = newParent ? newParent->scene_ : scene_;
    if (targetScene == nullptr && newParent == nullptr) {
        Log::Error("[SetParent] " + name + " has no scene to become a root of");
        return;
    }
    auto& from = SiblingList();
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    if (it == from.end()) {
        Log::Error("[SetParent] " + name + " is not owned by a parent or a scene");
        return;
    }
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    const bool wasLive = IsLive();
    parent_ = newParent;
    if (targetScene != scene_)
        SetSceneRecursive(*this, targetScene, [](GameObject& o, Scene* s) { o.scene_ = s; });
    auto& to = SiblingList();
    const auto at = (index < 0 || index > static_cast<int>(to.size())) ? to.end() : to.begin() + index;
    to.insert(at, std::move(self));

    const bool parentActive = parent_ ? parent_->activeInHierarchy_ : true;
    World* w = GetWorld();
    if (w != nullptr && !wasLive && IsLive()) {
        activeInHierarchy_ = false;
        w->RefreshActive(*this, parentActive);
    } else if (w != nullptr) {
        w->RefreshActive(*this, parentActive);
    }
}

int GameObject::SiblingIndex() const {
    auto& list = const_cast<GameObject*>(this)->SiblingList();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

void GameObject::SetSiblingIndex(int index) {
    auto& list = SiblingList();
    int current = SiblingIndex();
    if (current < 0) return;
    int last = static_cast<int>(list.size()) - 1;
    int target = (index < 0 || index > last) ? last : index;
    if (target == current) return;
    auto self = std::move(list[static_cast<size_t>(current)]);
    list.erase(list.begin() + current);
    list.insert(list.begin() + target, std::move(self));
}

GameObject* GameObject::Find(std::string_view path) const {
    const GameObject* node = this;
    while (!path.empty() && node != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (const auto& c : node->children_)
            if (c->name == part) {
                next = c.get();
                break;
            }
        node = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<GameObject*>(node == this ? nullptr : node);
}

std::string GameObject::Path() const {
    std::string path = name;
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_) path = p->name + "/" + path;
    return path;
}

bool GameObject::IsChildOf(const GameObject& ancestor) const {
    for (const GameObject* p = parent_; p != nullptr; p = p->parent_)
        if (p == &ancestor) return true;
    return false;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    c.owner_ = this;
    components_.push_back(std::move(component));
    if (World* w = GetWorld(); w && IsLive() && activeInHierarchy_) w->OnAttached(c);
}

bool GameObject::IsComponentDestroyed(const Component& c) { return c.destroyed_; }

}  // namespace Engine
