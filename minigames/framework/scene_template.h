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
    std::string tutorialTextKey;  // a common-asset caption that may replace the text; empty: none
    bool landscape = false;
};

// The template's popups and controls by type, for solvers, tests and tools: they act on these
// instead of looking objects up by their path, so a layout change cannot break them silently.
struct SceneTemplateRefs {
    Engine::Ref<Popups::Popup> tutorialPopup, winPopup, losePopup, lootPopup, passPopup;
    Engine::Ref<Engine::Button> play;            // tutorial popup: start playing
    Engine::Ref<Engine::Button> retry;           // lose popup: play again
    Engine::Ref<Engine::Button> giveUp;          // lose popup: leave (the loot displayer's GameEnded(false))
    Engine::Ref<Engine::Button> winContinue;     // win popup: on to the loot (GameEnded(true))
    Engine::Ref<Engine::Button> lootContinue;    // loot popup: leave the scene
    Engine::Ref<Engine::Button> tutorialButton;  // header: open the tutorial again
    Engine::Ref<Engine::Button> passButton;      // header: open the pass popup
    Engine::Ref<Engine::Button> passConfirm;     // pass popup: leave without the rewards
    Engine::Ref<Engine::Button> passCancel;      // pass popup: back to the game
    Engine::Ref<Engine::Text> tutorialText;
    Engine::Ref<Engine::GameObject> errorPanel;
    Engine::Ref<Engine::GameObject> loading;     // shown once the scene is being left
};

// Carries the references on the template's root, where a loaded scene's template is found.
class SceneTemplateControls : public Engine::Cloneable<SceneTemplateControls> {
public:
    SceneTemplateRefs refs;
};
// The references of the loaded scene's template, or none.
const SceneTemplateRefs* FindSceneTemplate(const Engine::World& world);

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
    Engine::Ref<Popups::LootDisplayer> lootDisplayer;
    Engine::Ref<Orvik::Inventory::InventoryDisplayer> inventory;
    SceneTemplateRefs controls;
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
