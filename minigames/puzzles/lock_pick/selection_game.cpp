/*
 * Builds the grid of choices and judges the player's ticks. SetContent creates one item per data
 * entry through makeItem, which must be set beforehand, and notes which are right. Each click
 * flips the item's isChecked and adds it to or takes it from clickedItems, so the flag and the
 * list agree when CheckClickedItems compares them with itemsToClick.
 */
#include "minigames/puzzles/lock_pick/selection_game.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/ui/layout.h"
#include "minigames/framework/touch_feedback.h"

namespace Orvik::MiniGames {

void ClickableItem::Initialize(SelectionGame& game, Engine::SpritePtr item, Engine::SpritePtr checkzone,
                               Engine::SpritePtr checkmark) {
    linkedGame = game;
    if (Item) Item->sprite = std::move(item);
    if (checkZone) checkZone->sprite = std::move(checkzone);
    if (checkMark) {
        checkMark->sprite = std::move(checkmark);
        checkMark->GetGameObject().SetActive(false);
    }
    isChecked = false;
}

void ClickableItem::ClickOnItem() {
    if (!linkedGame || linkedGame->State() != GameState::PLAY) return;
    isChecked = !isChecked;
    if (checkMark) checkMark->GetGameObject().SetActive(isChecked);
    FeedbackOf(GetGameObject()).Pop();
    if (isChecked) linkedGame->AddClickedItem(*this);
    else linkedGame->RemoveClickedItem(*this);
}

namespace {
bool Holds(const std::vector<Engine::Ref<ClickableItem>>& list, const ClickableItem& item) {
    return std::any_of(list.begin(), list.end(), [&](const auto& r) { return r.Get() == &item; });
}
}  // namespace

void SelectionGame::AddClickedItem(ClickableItem& itemToAdd) {
    // Duplicates are kept out because CheckClickedItems compares list sizes.
    if (!Holds(clickedItems, itemToAdd)) clickedItems.emplace_back(&itemToAdd);
}

void SelectionGame::RemoveClickedItem(ClickableItem& itemToRemove) {
    std::erase_if(clickedItems, [&](const auto& r) { return r.Get() == &itemToRemove; });
}

void SelectionGame::SetContent(const std::vector<ClickableItemData>* info) {
    if (info == nullptr) return;
    // InitGameBase passes the member itself, in which case there is nothing to copy.
    if (&data != info) data = *info;
    // These lists refer to the items destroyed below, so they are emptied first.
    allClickacbleItems.clear();
    itemsToClick.clear();
    clickedItems.clear();
    Engine::RectTransform* grid = ItemsGrid.Get();
    if (grid == nullptr || !makeItem) return;
    // The previous items go at once: the grid is laid out again from the new ones in this frame.
    Engine::GameObject& gridObject = grid->GetGameObject();
    while (gridObject.ChildCount() > 0) GetWorld().DestroyImmediate(&gridObject.Child(gridObject.ChildCount() - 1));
    for (size_t i = 0; i < data.size(); ++i) {
        ClickableItem& item = makeItem(gridObject, static_cast<int>(i));
        item.Initialize(*this, data[i].ItemSprite, CheckZone ? CheckZone->sprite : nullptr, CheckMark ? CheckMark->sprite : nullptr);
        allClickacbleItems.emplace_back(&item);
        if (data[i].IsRightItem) itemsToClick.emplace_back(&item);
    }
    // One row per line of the grid, so the content's top lines up with the top of the view.
    float height = 0;
    if (auto* layout = gridObject.GetComponent<Engine::GridLayoutGroup>()) {
        const float width = grid->rect().width - static_cast<float>(layout->padding.horizontal());
        // The extra spacing makes up for the last column having none after it. With cells of 340,
        // gaps of 36 and an inner width of 1720, 1756 / 376 gives 4 columns. The minimum of 1
        // keeps a narrow grid from causing a division by zero below.
        const int columns = std::max(1, static_cast<int>(std::floor((width + layout->spacing.x) / (layout->cellSize.x + layout->spacing.x))));
        // Rounds up: 6 items in 4 columns give (6 + 3) / 4 = 2 rows.
        const int rows = (static_cast<int>(data.size()) + columns - 1) / columns;
        height = static_cast<float>(rows) * (layout->cellSize.y + layout->spacing.y) + static_cast<float>(layout->padding.vertical());
    }
    const float view = ScrollView ? ScrollView->rect().height : height;
    height = std::max(height, view);
    grid->sizeDelta.y = height;
    // The grid is anchored by its middle, so extra height would spill equally above and below. For
    // a height of 1200 in a view of 880, moving it down by 160 brings the two tops together.
    grid->anchoredPosition.y = -(height - view) / 2;
}

void SelectionGame::CheckClickedItems() {
    if (State() != GameState::PLAY) return;
    // With equal counts and every right item ticked, no wrong item can be among the clicked ones.
    const bool exact = clickedItems.size() == itemsToClick.size() &&
                       std::all_of(itemsToClick.begin(), itemsToClick.end(), [&](const auto& r) { return r && r->isChecked; });
    if (exact) WinGame();
    else LoseGame();
}

void SelectionGame::InitGameBase() {
    if (data.empty()) return;
    SetContent(&data);
    clickedItems.clear();
    MiniGame::InitGameBase();
}

void SelectionGame::ResetGame() {
    // Rebuilding the items is what clears the ticks, before the base class resets its own state.
    InitGameBase();
    MiniGame::ResetGame();
}

}  // namespace Orvik::MiniGames
