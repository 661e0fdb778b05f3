// One stage of a scenario: a point of interest holding a chain of scenes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/scene.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

// Owns its scenes by value, so a pointer to one of them lasts only until the vector reallocates or
// the stage goes.
struct Stage {
    std::optional<std::string> key;
    std::optional<std::string> name;
    int32_t order = 0;
    // Longitude comes first, the reverse of the usual latitude, longitude pair.
    float x = 0;  // longitude
    float y = 0;  // latitude
    std::vector<Scene> scenes;

    Scene* Item(std::string_view sceneName);
    const Scene* Item(std::string_view sceneName) const;
    // The argument type picks the lookup: Item(1) goes by order, Item("1") by name.
    Scene* Item(int32_t sceneOrder);
    const Scene* Item(int32_t sceneOrder) const;
    bool ContainsScene(std::string_view sceneName) const;

    // Coordinates are compared exactly, with no tolerance.
    bool operator==(const Stage&) const = default;
};

}  // namespace Rovanter

template <>
struct Engine::Nrbf::Record<Rovanter::Stage> {
    using T = Rovanter::Stage;
    static constexpr std::string_view Name = "Rovanter.Stage";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("key", &T::key), Field("name", &T::name), Field("order", &T::order),
                                               Field("x", &T::x), Field("y", &T::y), Field("scenes", &T::scenes)};
};
