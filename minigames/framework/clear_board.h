// A game's board emptied before its pieces are made again.
#pragma once

#include "engine/core/world.h"
#include "engine/ui/rect_transform.h"

namespace Rovanter {

// Destroys every child of the board (at the end of the frame, as every destruction).
inline void ClearBoard(Engine::RectTransform& board) {
    Engine::GameObject& object = board.GetGameObject();
    for (int i = object.ChildCount() - 1; i >= 0; --i) object.GetWorld()->Destroy(&object.Child(i));
}

}  // namespace Rovanter
