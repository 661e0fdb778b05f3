/*
 * Runs a puzzle in which pieces are dragged from a grid into one pot or several slots and the mix
 * is compared with a recipe. SetGameContent builds the recipe and the decoys, then InitContent
 * shapes the grid, fills it with shuffled buttons and empties the mix. A button goes through
 * BeginDrag, Drag and Drop, and a drop into a slot reports its name to the game. The game keeps
 * the mix twice, as counts by name in recipe and as names in order in componentsToRecipe, and both
 * must change together. CombineComponents judges them, and on failure sends every button home.
 */
#include "minigames/puzzles/combine/combine_game.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "minigames/framework/carried_piece.h"
#include "minigames/framework/touch_feedback.h"
#include "narrative/localisation/interface_label.h"

namespace Orvik::MiniGames {
namespace {
using Engine::Vector2;

// Lays the grid out at once instead of waiting for a later pass, because callers read or show the
// buttons' positions straight afterwards.
void Rebuild(const Engine::Ref<Engine::GridLayoutGroup>& grid) {
    if (auto* g = grid.Get())
        if (auto* rt = g->GetComponent<Engine::RectTransform>()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
}

}  // namespace

// --- Data objects ----------------------------------------------------------------------------

void CombineComponent::AddComponentToRecipe(const Recipe& entry) {
    // Duplicates are found by pointer, not by name: two separate components with equal names both
    // get in.
    for (const Recipe& r : recipes)
        if (r.component == entry.component) {
            Engine::Log::Error("Error: Component already in Recipe");
            return;
        }
    Recipe copy = Recipe::CreateInstance(entry);
    copy.name = "Recipe" + (entry.component ? entry.component->componentName : std::string());
    recipes.push_back(std::move(copy));
}

// Matches by identity, so the pointer must be the very object held in the recipe; an equal copy
// removes nothing.
void CombineComponent::RemoveComponentFromRecipe(const CombineComponent* toDelete) {
    std::erase_if(recipes, [&](const Recipe& r) { return r.component.get() == toDelete; });
}

// Copies the name and the picture only; the new component starts with no recipe of its own.
std::shared_ptr<CombineComponent> CombineComponent::CreateInstance(const CombineComponent& craftComponent) {
    auto copy = std::make_shared<CombineComponent>();
    copy->componentName = craftComponent.componentName;
    copy->componentSprite = craftComponent.componentSprite;
    return copy;
}

// --- ComponentButton -------------------------------------------------------------------------

void ComponentButton::Initialize(std::shared_ptr<CombineComponent> component, CombineGame& game, Vector2 size) {
    linkedComponent = std::move(component);
    linkedGame = game;
    if (auto* image = componentImage.Get()) {
        image->sprite = linkedComponent ? linkedComponent->componentSprite : nullptr;
        image->preserveAspect = true;
    }
    pieceCollider = GetComponent<Engine::Collider2D>();
    if (auto* rt = rectTransform()) {
        rt->sizeDelta = size;  // the collider follows the rectangle
        // Provisional: the grid has not been laid out yet, and FillGrid records the position again
        // once it has.
        initialPosition = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    }
    // The place among the grid's children, kept so that ResetPosition can put the button back in
    // the same order after it has been carried to another parent.
    gridIndex_ = GetGameObject().SiblingIndex();
    quantity = 1;
}

// Brings the button home from wherever it is, even while carried: clearing carried_ makes a later
// Drag or Drop do nothing. It does not touch the recipe or the slots, which callers handle, and
// both callers rebuild the grid afterwards.
void ComponentButton::ResetPosition() {
    CombineGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr) return;
    carried_ = false;
    if (auto* grid = game->componentGrid.Get()) {
        Engine::GameObject& home = grid->GetGameObject();
        // The index is capped because other buttons may be away too: with a gridIndex_ of 5 and 3
        // children left, the button goes in at 3, the end.
        if (GetGameObject().Parent() != &home) GetGameObject().SetParent(&home, std::min(gridIndex_, home.ChildCount()));
    }
    GetGameObject().SetActive(true);
    rt->anchoredPosition = {initialPosition.x, initialPosition.y};
    rt->localScale = {1, 1, 1};
}

// Passes the quantity negated, which makes AddComponentToRecipe lower the count and strike one
// entry from the ordered list.
void ComponentButton::RemoveFromRecipe() {
    if (CombineGame* game = linkedGame.Get(); game && linkedComponent) game->AddComponentToRecipe(linkedComponent->componentName, -quantity);
}

void ComponentButton::BeginDrag() {
    CombineGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (game == nullptr || rt == nullptr || game->State() != GameState::PLAY || game->IsRefused()) return;
    // Carried above everything, out of the grid's layout.
    const Vector2 centre = rt->LocalToWorld(rt->rect().center());
    // Centre and size are both read before the parent and the anchors change, since they describe
    // the button as the grid laid it out; the lines below restore them under the new parent.
    const Vector2 size = rt->size();
    if (auto* layer = game->carryLayer.Get()) GetGameObject().SetParent(&layer->GetGameObject());
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = size;
    rt->anchoredPosition = Rovanter::ScreenToParentLocal(*rt, centre);
    rt->localScale = {dragSize, dragSize, dragSize};
    // Set only once every check has passed. Drag and Drop test it, so a drag that was turned down
    // at the start has no effect later.
    carried_ = true;
}

void ComponentButton::Drag(Vector2 screen) {
    Engine::RectTransform* rt = rectTransform();
    if (!carried_ || rt == nullptr) return;
    rt->anchoredPosition = Rovanter::ScreenToParentLocal(*rt, screen);
}

// Ends a drag in one of two ways: the piece goes home if no slot holds its centre, or it joins the
// mix and its button is hidden. If play ended during the drag, no slot is looked for and the piece
// goes home.
void ComponentButton::Drop(Vector2 screen) {
    CombineGame* game = linkedGame.Get();
    Engine::RectTransform* rt = rectTransform();
    if (!carried_ || game == nullptr || rt == nullptr) return;
    carried_ = false;
    // Moved to the finger and set back to normal scale first, because the slot test below is given
    // this rectangle.
    rt->anchoredPosition = Rovanter::ScreenToParentLocal(*rt, screen);
    rt->localScale = {1, 1, 1};
    ComponentSlot* into = nullptr;
    if (game->State() == GameState::PLAY)
        for (auto& ref : game->slots) {
            ComponentSlot* slot = ref.Get();
            const Engine::Collider2D* zone = slot ? slot->Collider.Get() : nullptr;
            if (zone != nullptr && Rovanter::ZoneHoldsCentre(*zone, *rt)) {
                // Where zones overlap, the first slot in the list wins.
                into = slot;
                break;
            }
        }
    if (into == nullptr) {
        for (auto& ref : game->slots)
            if (ComponentSlot* slot = ref.Get(); slot && slot->LinkedComponent.Get() == this) {
                if (auto* image = slot->ComponentImage.Get()) image->color = Engine::Color::Clear();
                slot->LinkedComponent = {};
            }
        ResetPosition();
    } else {
        // The single pot keeps no link to the piece, so it can take one after another. This
        // overload also raises OnComponentAdded, which the slots branch does not.
        if (game->hasOneSlot) {
            if (linkedComponent) game->AddComponentToRecipe(*linkedComponent, quantity);
        } else {
            if (auto* image = into->ComponentImage.Get()) image->color = Engine::Color::White();
            // A piece already in the slot is sent home and struck from the mix before the new one
            // is added. With A then B dropped into two slots, dropping C on A's slot leaves the
            // order B, C: what counts is the order of dropping, not the slot's place.
            if (ComponentButton* before = into->LinkedComponent.Get(); before && before != this) {
                before->ResetPosition();
                before->RemoveFromRecipe();
            }
            into->LinkedComponent = *this;
            if (linkedComponent) {
                game->AddComponentToRecipe(linkedComponent->componentName, quantity);
                if (auto* image = into->ComponentImage.Get()) {
                    image->sprite = linkedComponent->componentSprite;
                    image->preserveAspect = true;
                }
            }
        }
        // Out of the grid: it is in the pot now.
        GetGameObject().SetActive(false);
        FeedbackOf(into->GetGameObject()).Pop();
    }
    // The grid has lost or regained a child on either path, and perhaps a displaced piece as well,
    // so it is laid out again.
    Rebuild(game->componentGrid);
}

// --- ComponentSlot, DisplayListOfComponent ---------------------------------------------------

void ComponentSlot::Initialize() {
    Collider = GetComponent<Engine::Collider2D>();
    if (auto* rt = GetComponent<Engine::RectTransform>()) Position = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
    LinkedComponent = {};
    // The slot's own image is only a fallback for when none has been assigned.
    if (!ComponentImage) ComponentImage = GetComponent<Engine::Image>();
}

void DisplayListOfComponent::OnStart() {
    // Many components make the row of small pictures smaller.
    const auto* game = this->CombineGame.Get();
    auto* grid = GridLayout.Get();
    const int r = game ? game->RightComponents() : 0;
    // Each right component above four takes a fifth off the cell, down to 0.3 of it: 5 gives 0.8,
    // 6 gives 0.6, and 8 would give 0.2 but is held at 0.3. The current size is multiplied, so
    // running this twice would shrink it twice.
    if (grid != nullptr && r > 4) grid->cellSize = grid->cellSize * std::max(1 - 0.2f * static_cast<float>(r - 4), 0.3f);
}

void DisplayListOfComponent::AddComponentToList(const CombineComponent& component) {
    auto* grid = GridLayout.Get();
    if (grid == nullptr) return;
    Engine::GameObject& o = grid->GetGameObject().AddChild(component.componentName);
    auto& rt = o.AddComponent<Engine::RectTransform>();
    rt.localScale = {1, 1, 1};
    auto& image = o.AddComponent<Engine::Image>();
    image.sprite = component.componentSprite;
    image.preserveAspect = true;
    image.raycastTarget = false;
    ListOfComponentAdded.emplace_back(o);
    // Laid out at once, so the new picture does not wait for a later pass to take its place.
    if (auto* grt = grid->GetComponent<Engine::RectTransform>()) Engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*grt);
}

// Empties the row. References whose object is already gone are passed over, and the list is
// cleared so that no stale ones remain.
void DisplayListOfComponent::ResetList() {
    for (auto& ref : ListOfComponentAdded)
        if (Engine::GameObject* o = ref.Get()) {
            o->SetActive(false);
            GetWorld().Destroy(o);
        }
    ListOfComponentAdded.clear();
}

// --- CombineGame -----------------------------------------------------------------------------

void CombineGame::SetGameContent(const CombineGameData& datas) {
    // Every call replaces the whole puzzle: recipe, decoys, captions and buttons are built anew.
    // Only the sound may stay, since a clip already on the source is kept when the data brings
    // none.
    isOrdered = datas.IsOrdered;
    if (datas.SuccessSound)
        if (auto* source = audioSource.Get()) source->clip = datas.SuccessSound;
    std::vector<ComponentData> sorted = datas.Components;
    // Sorts a copy, as the data is const. Equal positions keep the order they came in, and the
    // result is the order an ordered recipe must be made in.
    std::stable_sort(sorted.begin(), sorted.end(), [](const ComponentData& a, const ComponentData& b) { return a.Position < b.Position; });
    targetedComponent = std::make_shared<CombineComponent>();
    targetedComponent->componentName = datas.TargetedComponent.Name;
    falseComponents.clear();
    for (const ComponentData& c : sorted) {
        auto component = std::make_shared<CombineComponent>();
        component->componentName = c.Name;
        component->componentSprite = c.Sprite;
        if (c.IsRight)
            targetedComponent->AddComponentToRecipe(Recipe{component, std::max(c.Quantity, 1), {}});
        else
            falseComponents.push_back(component);
    }
    if (auto* caption = targetCaption.Get()) caption->text = datas.TargetedComponent.Name;
    if (auto* hint = orderHint.Get()) {
        if (isOrdered) Orvik::Utility::FollowInterfaceText(*hint, "combine-in-order", "Dans l'ordre de la recette");
        else Orvik::Utility::FollowInterfaceText(*hint, "combine-any-order", "Dans l'ordre qui vous plaît");
    }
    // Must come before InitContent, which fills the grid only when componentButtons is empty;
    // otherwise the old puzzle's buttons would stay.
    ClearGrid();
    InitContent();
}

void CombineGame::ClearGrid() {
    for (auto& ref : componentButtons)
        if (ComponentButton* b = ref.Get()) {
            b->GetGameObject().SetActive(false);
            GetWorld().Destroy(&b->GetGameObject());
        }
    componentButtons.clear();
}

// Can run again on the same content, as InitGameBase does: existing buttons are kept and only the
// mix is reset. ShapeGrid has to precede FillGrid, which gives each button the grid's cell size.
void CombineGame::InitContent() {
    for (auto& slot : slots)
        if (slot) slot->Initialize();
    ShapeGrid();
    if (componentButtons.empty()) FillGrid();
    ResetRecipe();
}

void CombineGame::FillGrid() {
    auto* grid = componentGrid.Get();
    const Engine::GameObject* model = componentButtonTemplate.Get();
    if (grid == nullptr || model == nullptr || !targetedComponent) return;
    // The recipe's components in recipe order (one button for each one the recipe takes), then
    // the decoys.
    std::vector<std::shared_ptr<CombineComponent>> all;
    // A quantity of 2 gives two buttons sharing one component, so both report the same name.
    for (const Recipe& r : targetedComponent->recipes)
        for (int k = 0; k < r.quantity; ++k) all.push_back(r.component);
    for (const auto& decoy : falseComponents) all.push_back(decoy);
    std::vector<bool> used(all.size(), false);
    for (size_t placed = 0; placed < all.size(); ++placed) {
        // Draws an index again until it hits an unused one. Each round starts with at least one
        // unused, so a free index is always there to be found, though the last rounds may take
        // several draws.
        int index = Engine::Random::Range(0, static_cast<int>(all.size()));
        while (used[static_cast<size_t>(index)]) index = Engine::Random::Range(0, static_cast<int>(all.size()));
        used[static_cast<size_t>(index)] = true;
        Engine::GameObject& copy = GetWorld().Instantiate(*model, &grid->GetGameObject());
        copy.name = all[static_cast<size_t>(index)]->componentName;
        copy.SetActive(true);
        if (auto* button = copy.GetComponent<ComponentButton>()) {
            button->Initialize(all[static_cast<size_t>(index)], *this, grid->cellSize);
            componentButtons.emplace_back(*button);
        }
    }
    // Only now do the buttons have their places, so the positions Initialize stored are replaced
    // by the ones read below.
    Rebuild(componentGrid);
    for (auto& b : componentButtons)
        if (b)
            if (auto* rt = b->rectTransform()) b->initialPosition = {rt->anchoredPosition.x, rt->anchoredPosition.y, 0};
}

// Empties the mix and sends every button home, including those hidden in the pot or still being
// carried.
void CombineGame::ResetRecipe() {
    recipe.clear();
    // Each recipe name gets an entry at zero. The keys therefore tell which names belong to the
    // recipe, a test that CombineComponents relies on.
    if (targetedComponent)
        for (const Recipe& r : targetedComponent->recipes)
            if (r.component) recipe[r.component->componentName] = 0;
    componentsToRecipe.clear();
    // Emptied slots show nothing any more.
    for (auto& ref : slots)
        if (ComponentSlot* slot = ref.Get(); slot && slot->LinkedComponent) {
            slot->LinkedComponent = {};
            if (auto* image = slot->ComponentImage.Get()) image->color = Engine::Color::Clear();
        }
    for (auto& b : componentButtons)
        if (b) b->ResetPosition();
    Rebuild(componentGrid);
    OnResetRecipe.Invoke();
}

// Adds to the mix, or takes from it when the quantity is zero or less. A decoy has no entry in the
// counts but still joins the ordered list, so it makes the mix too long or puts a wrong name in
// it. One call adds or removes a single list entry whatever the quantity, which fits buttons whose
// quantity is 1.
void CombineGame::AddComponentToRecipe(const std::string& componentName, int componentQuantity) {
    if (auto it = recipe.find(componentName); it != recipe.end()) it->second += componentQuantity;
    if (componentQuantity <= 0) {
        // Strikes the first entry of that name: taking a from a, b, a leaves b, a.
        if (auto it = std::find(componentsToRecipe.begin(), componentsToRecipe.end(), componentName); it != componentsToRecipe.end())
            componentsToRecipe.erase(it);
    } else {
        componentsToRecipe.push_back(componentName);
    }
}

void CombineGame::AddComponentToRecipe(const CombineComponent& component, int componentQuantity) {
    AddComponentToRecipe(component.componentName, componentQuantity);
    OnComponentAdded.Invoke(component);
}

// Judges the mix by length first, then by sequence or by counts. For a recipe of two a and one b
// the expected list is a, a, b; the mix a, b, a passes when order is free, with counts 2 and 1,
// and fails when it is not.
void CombineGame::CombineComponents() {
    if (State() != GameState::PLAY || IsRefused() || !targetedComponent) return;
    // A component the recipe takes twice is put in twice: the recipe's length counts each.
    std::vector<std::string> expected;
    for (const Recipe& r : targetedComponent->recipes)
        for (int k = 0; k < r.quantity; ++k) expected.push_back(r.component ? r.component->componentName : std::string());
    bool right = expected.size() == componentsToRecipe.size();
    if (right && isOrdered) right = expected == componentsToRecipe;
    if (right && !isOrdered) {
        // Equal length alone would let a wrong name stand in for a right one, so each name must be
        // in the recipe and each count must match its quantity.
        right = std::all_of(componentsToRecipe.begin(), componentsToRecipe.end(), [&](const std::string& n) { return recipe.contains(n); });
        for (const Recipe& r : targetedComponent->recipes)
            if (r.component && recipe[r.component->componentName] != r.quantity) right = false;
    }
    if (right) {
        Engine::Log::Info("[CombineGame] \"" + targetedComponent->componentName + "\" is made");
        // Success only raises the event here; the win itself is made in SetVictory. The mix is
        // left as it is.
        onCraftSucceed.Invoke();
        return;
    }
    // Raised before ResetRecipe, while the rejected mix is still in place.
    onCraftFailed.Invoke();
    // The pot (or every slot) refuses the mix.
    for (auto& slot : slots)
        if (slot) FeedbackOf(slot->GetGameObject()).Shake();
    ResetRecipe();
    AddError();
}

// The check on the state keeps a second call, or one after the game has ended, from winning again.
void CombineGame::SetVictory() {
    if (State() == GameState::PLAY) WinGame();
}

void CombineGame::OnStart() { ShapeGrid(); }

// The grid's shape follows how many right components there are; above four it keeps the shape
// the scene gave it.
void CombineGame::ShapeGrid() {
    auto* grid = componentGrid.Get();
    if (grid == nullptr) return;
    // The scene's own shape is stored on the first call, and every call starts from it. Without
    // this, repeated calls would build on values already changed and the cells could only shrink.
    if (!authoredShape_) authoredShape_ = AuthoredShape{grid->constraintCount, grid->spacing, grid->cellSize};
    const int r = RightComponents();
    grid->constraintCount = authoredShape_->count;
    grid->spacing = authoredShape_->spacing;
    grid->cellSize = authoredShape_->cell;
    // Up to two right components get a constraint count of 1, three or four get 2 with wider gaps,
    // and more keep the scene's own.
    if (r <= 2) {
        grid->constraintCount = 1;
    } else if (r <= 4) {
        grid->constraintCount = 2;
        grid->spacing.x = 100;
    }
    // Cells small enough for every button to stay on the table.
    const auto* rt = grid->GetComponent<Engine::RectTransform>();
    if (rt == nullptr || !targetedComponent) return;
    // Counts buttons rather than recipe entries, the same total that FillGrid places: decoys plus
    // every unit of quantity.
    int n = static_cast<int>(falseComponents.size());
    for (const Recipe& entry : targetedComponent->recipes) n += entry.quantity;
    // Rounds up, so a part-filled line still gets its room: 7 buttons on 2 lines need (7 + 1) / 2
    // = 4 across. The lower bounds of 1 keep the divisions below from dividing by zero.
    const int lines = std::max(grid->constraintCount, 1), across = std::max((n + lines - 1) / lines, 1);
    const Vector2 room = rt->size();
    const bool rows = grid->constraint == Engine::GridLayoutGroup::Constraint::FixedRowCount;
    const int columnCount = rows ? across : lines, rowCount = rows ? lines : across;
    // The gaps come off before the room is shared: 3 columns in a width of 600 with gaps of 100
    // leave (600 - 200) / 3, about 133 each.
    const float fitX = (room.x - static_cast<float>(columnCount - 1) * grid->spacing.x) / static_cast<float>(columnCount);
    const float fitY = (room.y - static_cast<float>(rowCount - 1) * grid->spacing.y) / static_cast<float>(rowCount);
    const float side = std::min({grid->cellSize.x, fitX, fitY});
    // Cells are only ever made smaller, and square when they are. If the gaps alone fill the room,
    // side is zero or negative and the size stays as it was.
    if (side > 0 && side < grid->cellSize.x) grid->cellSize = {side, side};
}

// Content that was set beforehand is made ready before the base class starts; with no recipe yet,
// only the base part runs.
void CombineGame::InitGameBase() {
    if (targetedComponent) InitContent();
    MiniGame::InitGameBase();
}

// Clears the mix before the base class resets, so the same puzzle begins again with its buttons in
// the same shuffled places.
void CombineGame::ResetGame() {
    ResetRecipe();
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
