/*
 * Creates and finds a scene's root objects. The scene owns each through a unique_ptr, so
 * references from CreateObject stay valid when the vector grows; FindRoot returns the first match
 * or null.
 */
#include "engine/core/scene.h"

namespace Engine {

Scene::Scene(World& world, std::string name, std::string path)
    : world_(world), name_(std::move(name)), path_(std::move(path)) {}

Scene::~Scene() = default;

GameObject& Scene::CreateObject(std::string objectName) {
    auto object = std::make_unique<GameObject>(std::move(objectName));
    object->scene_ = this;
    GameObject& ref = *object;
    roots_.push_back(std::move(object));
    return ref;
}

GameObject* Scene::FindRoot(std::string_view rootName) const {
    for (const auto& r : roots_)
        if (r->name == rootName) return r.get();
    return nullptr;
}

}  // namespace Engine
