/*
 * Lookups through the scenario tree, from scenario to stage to scene to asset, and the parsing of
 * scenario and scene documents. Stages and scenes can be found by name or by order number, the
 * overload being picked by argument type; assets are found by key. Results point into the owning
 * vectors and last only until those are changed.
 */
#include "content/scenario.h"

#include "content/find_first.h"
#include "content/json_document.h"

namespace Rovanter {

using Detail::Equals;
using Detail::FindFirst;

Stage* Scenario::Item(std::string_view stageName) {
    return FindFirst(stages, [&](const Stage& s) { return Equals(s.name, stageName); });
}
const Stage* Scenario::Item(std::string_view stageName) const {
    return FindFirst(stages, [&](const Stage& s) { return Equals(s.name, stageName); });
}
// The number is compared with the order field and is not a list index: with orders 10, 20,
// Item(20) gives the second stage and Item(1) gives null.
Stage* Scenario::Item(int32_t stageOrder) {
    return FindFirst(stages, [&](const Stage& s) { return s.order == stageOrder; });
}
const Stage* Scenario::Item(int32_t stageOrder) const {
    return FindFirst(stages, [&](const Stage& s) { return s.order == stageOrder; });
}
bool Scenario::ContainsStage(std::string_view stageName) const {
    return Item(stageName) != nullptr;
}

std::optional<Scenario> Scenario::CreateFromJSON(std::string_view json, std::string* error) {
    return Detail::CreateFromJSON<Scenario>(json, error, "Scenario");
}

// Only an exact std::string selects this overload; literals and views take the string_view one.
template <std::same_as<std::string> S>
std::optional<Scenario> Scenario::CreateFromJSON(const S& json, std::string* error) {
    return Detail::CreateFromJSON<Scenario>(json, error, "Scenario");
}
// The template's body is visible only in this file, so callers elsewhere link against this
// instantiation.
template std::optional<Scenario> Scenario::CreateFromJSON<std::string>(const std::string&, std::string*);

Scene* Stage::Item(std::string_view sceneName) {
    return FindFirst(scenes, [&](const Scene& s) { return Equals(s.name, sceneName); });
}
const Scene* Stage::Item(std::string_view sceneName) const {
    return FindFirst(scenes, [&](const Scene& s) { return Equals(s.name, sceneName); });
}
// Where scenes share an order number, only the first can be reached this way.
Scene* Stage::Item(int32_t sceneOrder) {
    return FindFirst(scenes, [&](const Scene& s) { return s.order == sceneOrder; });
}
const Scene* Stage::Item(int32_t sceneOrder) const {
    return FindFirst(scenes, [&](const Scene& s) { return s.order == sceneOrder; });
}
// A scene without a name is not counted, even for an empty argument.
bool Stage::ContainsScene(std::string_view sceneName) const {
    return Item(sceneName) != nullptr;
}

Asset* Scene::Item(std::string_view assetKey) {
    return FindFirst(assets, [&](const Asset& a) { return Equals(a.key, assetKey); });
}
const Asset* Scene::Item(std::string_view assetKey) const {
    return FindFirst(assets, [&](const Asset& a) { return Equals(a.key, assetKey); });
}
std::optional<Scene> Scene::CreateFromJSON(std::string_view json, std::string* error) {
    return Detail::CreateFromJSON<Scene>(json, error, "Scene");
}

}  // namespace Rovanter
