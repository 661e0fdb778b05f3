/*
 * Reads an asset's text in stages, parse, clamp to 0..1, scale to board pixels, with a warning
 * when the text is rejected or changed; a separate helper destroys a board's children through
 * their world.
 */
#include "configuration/board_placement.h"

#include <algorithm>

#include "configuration/parsing.h"
#include "configuration/scenario_updater.h"
#include "engine/core/world.h"

namespace Rovanter {

std::optional<Engine::Vector2> ReadOnBoard(ScenarioUpdater& updater, const Asset& asset, Engine::Vector2 board, BoardValue what) {
    const std::string where = "[ScenarioUpdater] scene \"" + updater.SceneData().key.value_or("") + "\", asset \"" +
                              asset.key.value_or("") + "\": the " + (what == BoardValue::Size ? "size" : "position") + " \"" +
                              asset.value.value_or("") + "\"";
    const auto v = Configuration::ParseAnchor(asset.value.value_or(""));
    // A text without a comma parses to the no-anchor value, not to none, so both are tested.
    if (!v || Configuration::IsNoAnchor(*v)) {
        Engine::Log::Warning(where + " is not two numbers; left out");
        return std::nullopt;
    }
    Engine::Vector2 p = *v;
    if (p.x < 0 || p.x > 1 || p.y < 0 || p.y > 1) {
        Engine::Log::Warning(where + " lies outside the picture; brought back onto it");
        p = {std::clamp(p.x, 0.0f, 1.0f), std::clamp(p.y, 0.0f, 1.0f)};
    }
    // On an 800 x 600 board "[1.5,0.5]" is clamped to (1, 0.5), then gives position (400, 0) or
    // size (800, 300).
    return what == BoardValue::Size ? Configuration::SetAnchorSize(p, board) : Configuration::SetAnchorPosition(p, board);
}

void ClearBoard(Engine::RectTransform& board) {
    Engine::GameObject& object = board.GetGameObject();
    // From the last child down, so the indices still to visit hold even if a child leaves the
    // list.
    for (int i = object.ChildCount() - 1; i >= 0; --i) object.GetWorld()->Destroy(&object.Child(i));
}

}  // namespace Rovanter
