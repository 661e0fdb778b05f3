// A collectible item definition of the loot document, and the document itself.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "engine/serialization/nrbf_record.h"

namespace Engine {
class Texture;
struct Sprite;
}
// Declared only: the loot record names the inventory item made for it, the inventory is built
// above the content.
namespace Orvik::Inventory {
class InventoryItem;
}

namespace Rovanter {

struct Loot {
    std::optional<std::string> key;
    std::optional<std::string> scenarioId;
    std::optional<std::string> name;
    std::optional<std::string> category;
    std::optional<std::string> description;
    std::optional<std::string> language;
    std::optional<std::string> imageSrc;
    bool isAvailableAtStart = false;
    int32_t fileSize = 0;
    int32_t fileWidth = 0;
    int32_t fileHeight = 0;
    std::shared_ptr<Engine::Texture> texture;  // run time
    std::shared_ptr<Engine::Sprite> sprite;    // run time
    std::optional<std::string> localPath;
    std::shared_ptr<Orvik::Inventory::InventoryItem> inventoryItem;  // run time: the inventory item made for this loot

    bool operator==(const Loot&) const = default;
};

struct LootList {
    std::vector<Loot> values;

    Loot* Item(std::string_view loot);
    const Loot* Item(std::string_view loot) const;
    // `json` is the loot document, a JSON array wrapped as {"values": ...}.
    static std::optional<LootList> CreateFromJSON(std::string_view json, std::string* error = nullptr);

    bool operator==(const LootList&) const = default;
};

}  // namespace Rovanter

template <>
struct Engine::Nrbf::Record<Rovanter::Loot> {
    using T = Rovanter::Loot;
    static constexpr std::string_view Name = "Rovanter.Loot";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{
        Field("key", &T::key), Field("scenarioId", &T::scenarioId), Field("name", &T::name),
        Field("category", &T::category), Field("description", &T::description), Field("language", &T::language),
        Field("imageSrc", &T::imageSrc), Field("isAvailableAtStart", &T::isAvailableAtStart),
        Field("fileSize", &T::fileSize), Field("fileWidth", &T::fileWidth), Field("fileHeight", &T::fileHeight),
        Field("localPath", &T::localPath)};
};

template <>
struct Engine::Nrbf::Record<Rovanter::LootList> {
    using T = Rovanter::LootList;
    static constexpr std::string_view Name = "Rovanter.LootList";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("values", &T::values)};
};
