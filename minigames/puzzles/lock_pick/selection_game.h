// Selection: a scrollable grid of pictures with check boxes. The player ticks the pictures that
// answer the scene's question and validates: exactly the right ones win, anything else loses.
#pragma once

#include <functional>
#include <vector>

#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/mini_game.h"

namespace Orvik::MiniGames {

struct ClickableItemData {
    Engine::SpritePtr ItemSprite;
    bool IsRightItem = false;
};

class SelectionGame;

class ClickableItem : public Engine::Cloneable<ClickableItem> {
public:
    Engine::Ref<SelectionGame> linkedGame;
    Engine::Ref<Engine::Image> checkMark, checkZone, Item;
    bool isChecked = false;

    void Initialize(SelectionGame& game, Engine::SpritePtr item, Engine::SpritePtr checkzone, Engine::SpritePtr checkmark);
    void ClickOnItem();
};

class SelectionGame : public Engine::Cloneable<SelectionGame, MiniGame> {
public:
    Engine::Ref<Engine::Image> CheckZone, CheckMark;
    Engine::Ref<Engine::RectTransform> ScrollView;  // the visible area
    Engine::Ref<Engine::RectTransform> ItemsGrid;   // the scrolled content, with a grid layout
    std::vector<ClickableItemData> data;
    std::vector<Engine::Ref<ClickableItem>> itemsToClick;
    std::vector<Engine::Ref<ClickableItem>> allClickacbleItems;
    std::vector<Engine::Ref<ClickableItem>> clickedItems;
    // Builds one item under the grid (the authored item template, built in code).
    Engine::Ref<Engine::GameObject> validateButton;
    std::function<ClickableItem&(Engine::GameObject& grid, int index)> makeItem;

    void SetContent(const std::vector<ClickableItemData>* info);
    void AddClickedItem(ClickableItem& itemToAdd);
    void RemoveClickedItem(ClickableItem& itemToRemove);
    void CheckClickedItems();
    void ResetGame() override;

protected:
    void InitGameBase() override;
};

}  // namespace Orvik::MiniGames
