// The in-scene menu built into any scene's canvas, so that the scenario flow can put it over
// every scene it loads: a round tab under the template's header opens a panel that slides down
// with the stage, map, bag, settings and return buttons. The bag opens the inventory screen,
// the settings the sound volume (kept in P/"sound_volume"), the return asks first, then hands
// over to the flow.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>

#include "app/menu/main_menu_ui.h"
#include "engine/core/world.h"
#include "engine/ui/widgets.h"
#include "inventory/inventory.h"
#include "inventory/inventory_displayer.h"
#include "minigames/framework/popup.h"

namespace Rovanter {

inline constexpr const char* kMenuSceneName = "Menu";

struct InSceneMenuOptions {
    // The map button shows only for map-based scenarios (SetMapAvailable changes it later).
    bool mapBased = false;
    // What the bag shows; none: the running scenario's inventory (or an empty one).
    std::shared_ptr<Orvik::Inventory::Inventory> inventory;
    // Called after the stage button's "Return to stage" (the flow goes back to the stage).
    std::function<void()> onStage;
    // None: the running scenario's map, through the progress context.
    std::function<void()> onMap;
    // Called once the player confirms the return. None: the scenario database is destroyed and
    // the menu scene loaded.
    std::function<void()> onReturnToMenu;
};

struct InSceneMenu {
    Engine::Ref<Orvik::MainMenu::MainMenuUI> ui;
    Engine::Ref<Engine::GameObject> root, panel;
    Engine::Ref<Engine::Button> toggle, stage, map, bag, settings, back;
    Engine::Ref<Orvik::Inventory::InventoryDisplayer> inventory;
    Engine::Ref<Engine::GameObject> settingsPopup;
    Engine::Ref<Engine::Slider> volume;
    Engine::Ref<::ConfirmationPopup> returnConfirmation;
};

// Builds the menu as the last (topmost) child of `canvas`.
InSceneMenu BuildInSceneMenu(Engine::GameObject& canvas, const InSceneMenuOptions& options = {});
void SetMapAvailable(const InSceneMenu& menu, bool available);
// Builds the menu over the first root canvas of the active scene and opens it, or its settings
// (for a look at it over any scene); false without a canvas.
bool OpenInSceneMenuPreview(Engine::World& world, bool settings = false);

// The player's sound volume (0..1; 1 when never set or unreadable), kept under the persistent
// data folder and applied to the audio master volume.
std::filesystem::path SoundVolumeFile(Engine::World& world);
float LoadSoundVolume(Engine::World& world);
bool SaveSoundVolume(Engine::World& world, float volume);
void ApplySoundVolume(Engine::World& world, float volume);

}  // namespace Rovanter
