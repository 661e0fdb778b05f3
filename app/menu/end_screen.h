// The screen a scenario that is not map based ends on: "Parcours terminé", the coins and items
// won and the time played, and a button back to the menu. The flow builds it into the canvas
// of the last scene; "EndScreenPreview" shows it with made-up values.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/render/sprite.h"
#include "engine/ui/selectable.h"

namespace Rovanter {

struct EndScreenItem {
    std::string name;
    Engine::SpritePtr picture;  // none: a medallion with the name's first letter
};

struct EndScreenValues {
    std::string scenarioTitle;
    int coins = 0;
    std::vector<EndScreenItem> items;
    double secondsPlayed = 0;
    // Called by the button; none: the menu scene is loaded.
    std::function<void()> onBackToMenu;
};

// "42 s", "12 min", "1 h 05" (whole seconds below a minute, whole minutes below an hour).
std::string FormatPlayTime(double seconds);

// Builds the screen as the topmost child of `canvas` and returns its button.
Engine::Button& BuildEndScreen(Engine::GameObject& canvas, const EndScreenValues& values);
void RegisterEndScreenPreviewScene(Engine::World& world);

}  // namespace Rovanter
