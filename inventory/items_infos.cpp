/*
 * Finds and replaces category entries by exact name, scanning the list from front to back.
 */
#include "inventory/items_infos.h"

namespace Orvik::Inventory {

namespace {
// An empty slot, or an entry without a category, matches no name, so a null stored by Set is
// skipped by later lookups.
bool Named(const ItemsInfosPtr& infos, std::string_view name) {
    return infos && infos->CategoryItem && infos->CategoryItem->CategoryName == name;
}
}  // namespace

ItemsInfosPtr ListOfItemsInfos::operator[](std::string_view categoryName) const {
    for (const auto& infos : ListOfInfos)
        if (Named(infos, categoryName)) return infos;
    return nullptr;
}

void ListOfItemsInfos::Set(std::string_view categoryName, const ItemsInfosPtr& infos) {
    for (auto& entry : ListOfInfos)
        if (Named(entry, categoryName)) entry = infos;
}

}  // namespace Orvik::Inventory
