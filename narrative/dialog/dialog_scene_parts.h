// What the dialog scene lays out beyond the game's own fields: the pictures an author may replace.
#pragma once

#include <string_view>

#include "engine/core/component.h"
#include "engine/ui/graphic.h"

namespace Rovanter::Dialog {

// The scene's record may carry its own character and background under these keys.
inline constexpr std::string_view kCharacterKey = "image-character";
inline constexpr std::string_view kBackgroundKey = "image-background";

class DialogSceneParts : public Engine::Cloneable<DialogSceneParts> {
public:
    Engine::Ref<Engine::Image> character;
    Engine::Ref<Engine::Image> background;
};

}  // namespace Rovanter::Dialog
