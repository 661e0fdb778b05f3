// Places of a game's pieces on its board: an anchor or size text of one asset read against the
// board's size, with the log line a bad value gets (naming the scene and the asset), and the
// board emptied before its pieces are made again.
#pragma once

#include <optional>

#include "content/asset.h"
#include "engine/core/math.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

class ScenarioUpdater;

enum class BoardValue { Position, Size };

// The position (offset from the board's centre) or size (pixels) that the asset's "[x,y]" gives
// on a board of `board` pixels. A value that is not two numbers is none (logged); one outside
// 0..1 is brought back onto the board (logged).
std::optional<Engine::Vector2> ReadOnBoard(ScenarioUpdater& updater, const Asset& asset, Engine::Vector2 board, BoardValue what);

// Destroys every child of the board (at the end of the frame, as every destruction).
void ClearBoard(Engine::RectTransform& board);

}  // namespace Rovanter
