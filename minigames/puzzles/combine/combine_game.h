// The combine game: the scene names a target (a dish, a potion) and lays out a shuffled grid of
// ingredients, some of the recipe and some decoys. The player drags ingredients into the pot
// (or into the crafting slots) and presses the combine button: the recipe is then checked, in
// order or in any order. A right recipe wins; a wrong one empties the pot and costs an error.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/event_list.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/selectable.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class CombineGame;
struct Recipe;

// One component as read from the scene.
struct ComponentData {
    std::string Name;
    int Quantity = 0;
    int Position = 0;  // its rank in the recipe
    bool IsRight = false;
    Engine::SpritePtr Sprite;
};

struct CombineGameData {
    ComponentData TargetedComponent;  // only its name is used
    std::vector<ComponentData> Components;
    Engine::AudioClipPtr SuccessSound;
    bool IsOrdered = false;
};

// A data object: a component and, for a target, what it is made of.
struct CombineComponent {
    std::vector<Recipe> recipes;
    std::string componentName;
    Engine::SpritePtr componentSprite;

    // A second entry for the same component is refused ("Error: Component already in Recipe").
    void AddComponentToRecipe(const Recipe& recipe);
    void RemoveComponentFromRecipe(const CombineComponent* toDelete);
    static std::shared_ptr<CombineComponent> CreateInstance(const CombineComponent& craftComponent);
};

struct Recipe {
    std::shared_ptr<CombineComponent> component;
    int quantity = 1;
    std::string name;  // "Recipe" followed by the component's name once in a recipe
    static Recipe CreateInstance(const Recipe& recipe) { return {recipe.component, recipe.quantity, recipe.name}; }
};

class ComponentButton : public Engine::Cloneable<ComponentButton>,
                        public Engine::IInitializePotentialDragHandler,
                        public Engine::IBeginDragHandler,
                        public Engine::IDragHandler,
                        public Engine::IEndDragHandler {
public:
    std::shared_ptr<CombineComponent> linkedComponent;
    int quantity = 1;
    Engine::Ref<CombineGame> linkedGame;
    Engine::Ref<Engine::Collider2D> pieceCollider;
    Engine::Vector3 initialPosition;
    Engine::Ref<Engine::Image> componentImage;
    float dragSize = 1.2f;

    Engine::RectTransform* rectTransform() const { return GetComponent<Engine::RectTransform>(); }
    void Initialize(std::shared_ptr<CombineComponent> component, CombineGame& game, Engine::Vector2 size);
    // Back in the grid, where it was dealt, at scale 1.
    void ResetPosition();
    void RemoveFromRecipe();
    void BeginDrag();
    void Drag(Engine::Vector2 screen);
    void Drop(Engine::Vector2 screen);
    bool Carried() const { return carried_; }

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnBeginDrag(Engine::PointerEventData&) override { BeginDrag(); }
    void OnDrag(Engine::PointerEventData& e) override { Drag(e.position); }
    void OnEndDrag(Engine::PointerEventData& e) override { Drop(e.position); }

private:
    bool carried_ = false;
    int gridIndex_ = 0;
};

class ComponentSlot : public Engine::Cloneable<ComponentSlot> {
public:
    Engine::Ref<ComponentButton> LinkedComponent;
    Engine::Ref<Engine::Collider2D> Collider;
    Engine::Vector3 Position;
    Engine::Ref<Engine::Image> ComponentImage;

    void Initialize();
};

// What went into a single pot, as small pictures in a row.
class DisplayListOfComponent : public Engine::Cloneable<DisplayListOfComponent> {
public:
    Engine::Ref<Engine::GridLayoutGroup> GridLayout;
    Engine::Ref<Orvik::MiniGames::CombineGame> CombineGame;
    std::vector<Engine::Ref<Engine::GameObject>> ListOfComponentAdded;

    void AddComponentToList(const CombineComponent& component);
    void ResetList();

protected:
    void OnStart() override;
};

class CombineGame : public Engine::Cloneable<CombineGame, MiniGame> {
public:
    bool isOrdered = false;
    std::shared_ptr<CombineComponent> targetedComponent;
    std::vector<std::shared_ptr<CombineComponent>> falseComponents;
    Engine::Ref<Engine::GameObject> componentButtonTemplate;
    std::map<std::string, int> recipe;
    std::vector<std::string> componentsToRecipe;
    std::vector<Engine::Ref<ComponentButton>> componentButtons;
    std::vector<Engine::Ref<ComponentSlot>> slots;
    Engine::Ref<Engine::GridLayoutGroup> componentGrid;
    bool hasOneSlot = true;
    Engine::EventList<const CombineComponent&> OnComponentAdded;
    Engine::EventList<> OnResetRecipe;
    Engine::EventList<> onCraftSucceed, onCraftFailed;
    Engine::Ref<Engine::AudioSource> audioSource;
    // Ours: where a carried button travels (above everything), the target's caption and order.
    Engine::Ref<Engine::RectTransform> carryLayer;
    Engine::Ref<Engine::Text> targetCaption, orderHint;
    Engine::Ref<Engine::Button> combineButton;

    void SetGameContent(const CombineGameData& datas);
    void CombineComponents();
    void ResetRecipe();
    void SetVictory();
    void AddComponentToRecipe(const std::string& componentName, int componentQuantity);
    void AddComponentToRecipe(const CombineComponent& component, int componentQuantity);
    // How many of each right component the recipe takes, in recipe order.
    int RightComponents() const { return targetedComponent ? static_cast<int>(targetedComponent->recipes.size()) : 0; }
    void ResetGame() override;

protected:
    void InitGameBase() override;
    void OnStart() override;

private:
    void InitContent();
    void ShapeGrid();
    void FillGrid();
    void ClearGrid();
    struct AuthoredShape {
        int count = 0;
        Engine::Vector2 spacing, cell;
    };
    std::optional<AuthoredShape> authoredShape_;  // the grid as the scene laid it out
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Combine {

inline constexpr std::string_view kSceneType = "CombineGame";
inline constexpr std::string_view kKindWord = "combineGame";
inline constexpr std::string_view kTutorialText =
    "Faites glisser les bons ingrédients dans la marmite, puis appuyez sur « Mélanger ». Attention aux intrus, "
    "et à l'ordre quand la recette l'exige.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-combinegame";
// More components than this in one grid is taken as a typing slip.
inline constexpr int kMostComponents = 16;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
// The scene with `slots` crafting slots in a row in place of the single pot (0: the pot).
void BuildSceneWith(Engine::Scene& scene, const GameSceneOptions& options, int slots);
void UpdateCombineGame(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Combine
