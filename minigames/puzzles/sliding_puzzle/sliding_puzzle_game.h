// The sliding puzzle: a picture cut into a grid of tiles dealt in random order. Dragging a tile
// onto another exchanges the two (any two, there is no empty cell); the game is won when every
// tile stands in its own cell. While a tile is dragged its cell looks empty and a floating copy
// of it follows the finger.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Orvik::MiniGames {

class SlidingPuzzleFrame;

class SlidingPuzzle : public Engine::Cloneable<SlidingPuzzle, MiniGame> {
public:
    enum class Side : int { WIDTH = 0, HEIGHT = 1 };

    Engine::Ref<Engine::Image> BaseImage;  // holds the whole picture; read at every deal
    Engine::SpritePtr baseSprite;
    int rows = 3;
    int columns = 3;
    int sideSize = 0;
    Side preferedSideSize = Side::WIDTH;
    Engine::Ref<Engine::GridLayoutGroup> puzzleGrid;
    Engine::Ref<SlidingPuzzleFrame> tileTemplate;
    int width = 0;
    int height = 0;
    std::vector<Engine::SpritePtr> sprites;  // the tiles in solved order
    std::map<int, bool> usedSprites;
    Engine::Ref<Engine::Collider2D> frameOverlayCollider;  // the floating copy, with its image
    // The room the scene gives the board: a larger picture is shown smaller, in proportion.
    Engine::Vector2 boardRoom{1300, 1300};
    // The board's surround, sized with it at every deal.
    Engine::Ref<Engine::RectTransform> boardFrame;
    Engine::Ref<Engine::Text> title;

    const std::vector<Engine::Ref<SlidingPuzzleFrame>>& PuzzleFrames() const { return frames_; }
    void SetContent(int row, int column);
    void InitPuzzle();
    void SwitchFrameSprite(Engine::Image& movingFrame, Engine::Image& staticFrame);
    void RedrawLayout();
    void SetPuzzleSprite(const Engine::TexturePtr& texture);
    bool IsSolved() const;
    void ResetGame() override;

protected:
    void InitGameBase() override;

private:
    void CutSprite(const Engine::Texture& texture);
    void SettingFramesSize(const Engine::Texture& texture);
    void CreateFrames();
    void CheckIfWin();
    std::vector<Engine::Ref<SlidingPuzzleFrame>> frames_;
};

class SlidingPuzzleFrame : public Engine::Cloneable<SlidingPuzzleFrame>,
                           public Engine::IBeginDragHandler,
                           public Engine::IDragHandler,
                           public Engine::IEndDragHandler {
public:
    Engine::Ref<Engine::Collider2D> Collider;
    Engine::Ref<SlidingPuzzle> linkedGame;
    Engine::Ref<Engine::Image> LinkedImage;
    Engine::Ref<Engine::RectTransform> rectTransform;
    float dragSize = 1.1f;

    void Initialize(SlidingPuzzle& game, const Engine::SpritePtr& initialSprite, Engine::GameObject& parent, int cellWidth, int cellHeight);
    void BeginDrag();
    void Drag(Engine::Vector2 screen);
    void Drop();
    bool IsDragged() const { return dragging_; }

    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override { Drag(e.position); }
    void OnEndDrag(Engine::PointerEventData&) override { Drop(); }

private:
    bool dragging_ = false;
};

}  // namespace Orvik::MiniGames

namespace Rovanter::Sliding {

inline constexpr std::string_view kSceneType = "SlidingPuzzle";
inline constexpr std::string_view kKindWord = "SlidingPuzzle";
inline constexpr std::string_view kTutorialText =
    "Faites glisser une pièce sur une autre pour les échanger. Remettez chaque pièce à sa place pour reconstituer la photo.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-sliding-puzzle";
inline constexpr int kMaxSide = 8;

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Sliding
