/*
 * Key lookups over the common-asset and loot lists, and the JSON entry points of those lists and
 * of sessions; lookups scan linearly through FindFirst, and parsing goes through one shared helper
 * that logs failures.
 */
#include "content/common_asset.h"
#include "content/find_first.h"
#include "content/json_document.h"
#include "content/loot.h"
#include "content/session.h"

namespace Rovanter {

using Detail::Equals;
using Detail::FindFirst;

// The pointer leads into values, so growing or reordering that vector invalidates it. A record
// without a key matches nothing, not even an empty argument.
CommonAsset* CommonAssetList::Item(std::string_view commonAssetKey) {
    return FindFirst(values, [&](const CommonAsset& a) { return Equals(a.key, commonAssetKey); });
}
const CommonAsset* CommonAssetList::Item(std::string_view commonAssetKey) const {
    return FindFirst(values, [&](const CommonAsset& a) { return Equals(a.key, commonAssetKey); });
}
// A given error string is written only on failure; after a success it keeps its earlier text.
std::optional<CommonAssetList> CommonAssetList::CreateFromJSON(std::string_view json, std::string* error) {
    return Detail::CreateFromJSON<CommonAssetList>(json, error, "CommonAssetList");
}

Loot* LootList::Item(std::string_view loot) {
    return FindFirst(values, [&](const Loot& l) { return Equals(l.key, loot); });
}
const Loot* LootList::Item(std::string_view loot) const {
    return FindFirst(values, [&](const Loot& l) { return Equals(l.key, loot); });
}
std::optional<LootList> LootList::CreateFromJSON(std::string_view json, std::string* error) {
    return Detail::CreateFromJSON<LootList>(json, error, "LootList");
}

std::optional<Session> Session::CreateFromJSON(std::string_view json, std::string* error) {
    return Detail::CreateFromJSON<Session>(json, error, "Session");
}
std::optional<SessionsList> SessionsList::CreateFromJSON(std::string_view json, std::string* error) {
    return Detail::CreateFromJSON<SessionsList>(json, error, "SessionsList");
}

}  // namespace Rovanter
