// The inventory save file's records: every item's quantity and the rewards already granted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/serialization/nrbf_record.h"

namespace Orvik::Inventory {

struct ItemInfo {
    // Both names are optional because a record may lack them; Inventory::Load skips such a record.
    std::optional<std::string> ItemName;
    std::optional<std::string> CategoryItem;  // the item's category name
    int32_t ItemQuantity = 0;
    bool operator==(const ItemInfo&) const = default;
};

struct FileToSave {
    // Order carries meaning: when a category and name repeat, the n-th record belongs to the n-th
    // copy of that item.
    std::vector<ItemInfo> ListOfItemInfo;
    // The SceneRewardID of each granted reward.
    std::vector<std::string> ListOfAlreadyOwnedReward;
    bool operator==(const FileToSave&) const = default;
};

}  // namespace Orvik::Inventory

// The quoted names are what the save format sees, apart from the C++ identifiers: renaming a field
// here must leave its string alone if existing saves are to stay readable.
template <>
struct Engine::Nrbf::Record<Orvik::Inventory::ItemInfo> {
    using T = Orvik::Inventory::ItemInfo;
    static constexpr std::string_view Name = "Orvik.Inventory.ItemInfo";
    static constexpr RecordKind Kind = RecordKind::Struct;
    static constexpr auto Members = std::tuple{Field("ItemName", &T::ItemName), Field("CategoryItem", &T::CategoryItem),
                                               Field("ItemQuantity", &T::ItemQuantity)};
};

template <>
struct Engine::Nrbf::Record<Orvik::Inventory::FileToSave> {
    using T = Orvik::Inventory::FileToSave;
    static constexpr std::string_view Name = "Orvik.Inventory.FileToSave";
    // Declared as a class, while the item records inside it are declared as structs.
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("ListOfItemInfo", &T::ListOfItemInfo),
                                               Field("ListOfAlreadyOwnedReward", &T::ListOfAlreadyOwnedReward)};
};
