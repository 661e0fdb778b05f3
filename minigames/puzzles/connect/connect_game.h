// The connect game: pictures stand in pairs on a board; the player presses on one and draws a
// line from it. Released over its partner, the pair is connected and the line stays; released
// anywhere else, the line is erased and an error counted. Every pair connected wins.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/ui/graphic.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class ConnectGame;

// Positions and sizes in layout units from the board's centre.
struct ConnectionPairInfo {
    Engine::SpritePtr LeftItemSprite, RightItemSprite;
    Engine::Vector2 LeftItemPosition, LeftItemSize, RightItemPosition, RightItemSize;
};

class ConnectItem : public Engine::Cloneable<ConnectItem>,
                    public Engine::IInitializePotentialDragHandler,
                    public Engine::IBeginDragHandler,
                    public Engine::IDragHandler,
                    public Engine::IEndDragHandler {
public:
    bool IsConnected = false;
    Engine::Ref<ConnectGame> LinkedGame;
    Engine::Ref<Engine::RectTransform> startPoint, endPoint, connectionLine;
    Engine::Ref<ConnectItem> LinkedItem;
    Engine::Ref<Engine::Collider2D> Collider;
    Engine::Ref<Engine::Image> ring;  // lit once the pair is connected

    void BeginDrag(Engine::Vector2 screen);
    void Drag(Engine::Vector2 screen);
    void EndDrag(Engine::Vector2 screen);
    void DrawConnection();

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    void OnBeginDrag(Engine::PointerEventData& e) override { BeginDrag(e.pressPosition); Drag(e.position); }
    void OnDrag(Engine::PointerEventData& e) override { Drag(e.position); }
    void OnEndDrag(Engine::PointerEventData& e) override { EndDrag(e.position); }

private:
    void Erase();
};

struct ConnectionPair {
    Engine::Ref<ConnectItem> LeftItem, RightItem;
};

class ConnectGame : public Engine::Cloneable<ConnectGame, MiniGame> {
public:
    std::vector<ConnectionPairInfo> ItemsInfo;
    std::vector<ConnectionPair> ItemsPairs;
    Engine::Ref<Engine::RectTransform> GameImage;  // the board: items, lines and points
    float lineThickness = 16;

    void SetContent(const std::vector<ConnectionPairInfo>& info);
    void ConnectItems(ConnectItem& connectedItem);
    void CheckVictory();
    void ResetGame() override;

    // The board's local point under a screen point (where points and lines are placed).
    Engine::Vector2 BoardPoint(Engine::Vector2 screen) const;

protected:
    void InitGameBase() override;

private:
    ConnectItem& MakeItem(const Engine::SpritePtr& sprite, Engine::Vector2 position, Engine::Vector2 size, int pair, bool left);
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Connect {

inline constexpr std::string_view kSceneType = "ConnectGame";
inline constexpr std::string_view kKindWord = "connectGame";
inline constexpr std::string_view kTutorialText =
    "Reliez chaque image à sa partenaire : posez le doigt sur une image et tracez un trait jusqu'à l'autre. "
    "Un trait lâché ailleurs compte comme une erreur.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-connect";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void UpdateConnectGame(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Connect
