// One scene of a stage: a small game, its content items, rewards and links to the next scenes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "content/asset.h"
#include "content/loot.h"
#include "engine/serialization/nrbf_record.h"

namespace Rovanter {

// Plain data held by value: copying a scene copies its assets and loot too, and pointers into
// these vectors go stale when the vectors grow or are replaced.
struct Scene {
    // An absent text differs from an empty one, also in ==. Readers that don't care use
    // value_or("").
    std::optional<std::string> key;
    std::optional<std::string> type;
    std::optional<std::string> name;
    std::optional<std::string> tag;
    int32_t order = 0;
    std::optional<std::string> updateDate;
    std::optional<std::string> description;
    bool autoStart = false;
    std::optional<std::string> gridDefinition;
    std::vector<Asset> assets;
    int32_t reward = 0;
    int32_t authorizedAttempt = 0;
    bool isSkippable = false;
    int32_t timer = 0;
    std::vector<Loot> lootList;
    // These are plain strings, unlike lootList, which holds whole Loot values.
    std::vector<std::string> successLoot;
    std::optional<std::string> successSceneKey;
    std::optional<std::string> failureSceneKey;
    std::optional<std::string> nextMapText;

    Asset* Item(std::string_view assetKey);
    const Asset* Item(std::string_view assetKey) const;
    static std::optional<Scene> CreateFromJSON(std::string_view json, std::string* error = nullptr);

    // Compares every field, and lists in order: the same assets in another order make two scenes
    // unequal.
    bool operator==(const Scene&) const = default;
};

}  // namespace Rovanter

// The specialization must be seen before code that uses the record of a scene, so it sits beside
// the struct.
template <>
struct Engine::Nrbf::Record<Rovanter::Scene> {
    using T = Rovanter::Scene;
    static constexpr std::string_view Name = "Rovanter.Scene";
    static constexpr RecordKind Kind = RecordKind::Class;
    // Lists all the fields in declaration order. A new field must be added here as well, or ==
    // would compare something the record doesn't carry.
    static constexpr auto Members = std::tuple{
        Field("key", &T::key), Field("type", &T::type), Field("name", &T::name), Field("tag", &T::tag),
        Field("order", &T::order), Field("updateDate", &T::updateDate), Field("description", &T::description),
        Field("autoStart", &T::autoStart), Field("gridDefinition", &T::gridDefinition), Field("assets", &T::assets),
        Field("reward", &T::reward), Field("authorizedAttempt", &T::authorizedAttempt),
        Field("isSkippable", &T::isSkippable), Field("timer", &T::timer), Field("lootList", &T::lootList),
        Field("successLoot", &T::successLoot), Field("successSceneKey", &T::successSceneKey),
        Field("failureSceneKey", &T::failureSceneKey), Field("nextMapText", &T::nextMapText)};
};
