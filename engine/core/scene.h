// Engine scenes: a named set of root objects. Scenes are registered with a builder that
// creates their objects (the authored layout, in code); loading runs the builder, then the
// creation hooks of everything it made.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"

namespace Engine {

class World;

class Scene {
public:
    Scene(World& world, std::string name, std::string path);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return name_; }
    const std::string& Path() const { return path_; }
    World& GetWorld() const { return world_; }
    // Live scenes run lifecycles; a scene is not live while its builder runs.
    bool IsLive() const { return live_; }

    GameObject& CreateObject(std::string objectName);
    std::span<const std::unique_ptr<GameObject>> Roots() const { return roots_; }
    GameObject* FindRoot(std::string_view rootName) const;

private:
    friend class World;
    friend class GameObject;

    World& world_;
    std::string name_, path_;
    bool live_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

struct SceneDefinition {
    std::string name;
    std::string path;  // "Assets/Scenes/Memory.scene": scenes load by name or by path
    std::function<void(Scene&)> build;
};

}  // namespace Engine
