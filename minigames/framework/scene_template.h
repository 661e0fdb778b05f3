// The scene template that every game scene carries, built in code: a header with the timer,
// the tutorial and pass buttons and the error panel; the black screen; the five popups
// (tutorial, win, lose, loot, pass) with their animations and controls. The look is finished
// on its own; the platform's common assets (TemplateKeys) may replace its pictures and captions.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "inventory/inventory_displayer.h"
#include "minigames/framework/loot_displayer.h"
#include "minigames/framework/mini_game.h"
#include "minigames/framework/popup.h"
#include "minigames/framework/template_assets_references.h"
#include "minigames/framework/template_initializer.h"
#include "minigames/framework/timer.h"

namespace Orvik::MiniGames {

struct TemplateOptions {
    std::string tutorialText = "Touchez l'écran pour jouer. Réussissez l'épreuve pour gagner des récompenses.";
    bool landscape = false;
};

// A picture or caption of the template and the common-asset key that may replace it.
struct TemplateImageSlot {
    Engine::Ref<Engine::Image> image;
    std::string key;
};
struct TemplateTextSlot {
    Engine::Ref<Engine::Text> text;
    std::string key;
};

struct SceneTemplate {
    Engine::Ref<Engine::GameObject> root;
    Engine::Ref<TemplateAssetsReferences> references;
    Engine::Ref<TemplateInitializer> initializer;
    Engine::Ref<Popups::PopupInitializer> popups;
    Engine::Ref<Utility::Timer> timer;
    Engine::Ref<ErrorDisplayer> errorDisplayer;
    Engine::Ref<Engine::GameObject> lootGrid;       // entries of the loot popup go here
    Engine::Ref<Engine::ScrollRect> lootScroll;
    Engine::Ref<Engine::Button> winContinue;        // -> the loot displayer's GameEnded(true)
    Engine::Ref<Engine::Button> loseGiveUp;         // -> GameEnded(false)
    Engine::Ref<Engine::Button> lootContinue;
    Engine::Ref<Engine::Button> passConfirm;
    Engine::Ref<Popups::LootDisplayer> lootDisplayer;
    Engine::Ref<Orvik::Inventory::InventoryDisplayer> inventory;
    Engine::Ref<Engine::GameObject> loading;
    std::vector<TemplateImageSlot> images;
    std::vector<TemplateTextSlot> texts;
};

// Builds the template under `canvas` (a root canvas object) and wires it to `game`. Build the
// game's own content first: the template is drawn over it.
SceneTemplate BuildSceneTemplate(Engine::GameObject& canvas, MiniGame& game, const TemplateOptions& options = {});

// A template standing alone (never live), for what needs the template before any game scene
// exists: the scenario database downloads the common assets its initializer names.
struct TemplatePrefab {
    std::unique_ptr<Engine::GameObject> root;
    Engine::Ref<TemplateInitializer> initializer;
};
TemplatePrefab MakeTemplatePrefab();

}  // namespace Orvik::MiniGames
