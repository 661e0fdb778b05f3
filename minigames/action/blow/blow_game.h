// The blow game: blowing into the microphone pushes every item on the picture. Scattered
// (the scene's tag true): leaves or dust cover a hidden picture; blow them away and touch the
// picture. Placed (tag false): each item slides along its own direction; blown to its spot it
// stays there, and every item in place wins. Without a microphone (or when it is refused),
// holding the space bar or a long press on the blow button blows instead.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/microphone.h"
#include "engine/core/scene.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Blow {

inline constexpr std::string_view kMoveType = "BlowGameMove";
inline constexpr std::string_view kClickType = "BlowGameClick";
inline constexpr std::string_view kTutorialText =
    "Soufflez dans le micro pour pousser les objets. Sans micro, maintenez la barre d'espace ou le bouton « Souffler ».";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-blow";

enum class Direction : std::int32_t { HORIZONTAL = 0, VERTICAL = 1, BOTH = 2 };

struct MoveObjectData {
    Direction MoveDirection = Direction::BOTH;
    Engine::Vector2 Position, Size;
    Engine::SpritePtr ObjectSprite;
    Engine::Vector2 PointToReach;
    float Tolerance = 0;
};

// The microphone level. GetMicroSound is the root mean square of the latest window of samples
// (about 23 ms), as a fraction of full scale (0 silence .. 1 the loudest the microphone gives;
// 0.1 is about -20 dBFS). Anything at or below `noiseFloor` reads as 0, so the hum of a quiet
// room never blows, while breath on the microphone gives 0.2 and more.
class SoundCaptor : public Engine::Cloneable<SoundCaptor> {
public:
    std::string device;  // the default microphone when empty
    float noiseFloor = 0.02f;
    bool IsInitialized = false;

    SoundCaptor() = default;
    SoundCaptor(const SoundCaptor& other) : Cloneable(other), device(other.device), noiseFloor(other.noiseFloor) {}
    void Initialize();
    float GetMicroSound();
    // The microphone opened and delivers sound (a silent stand-in device delivers none within a second).
    bool Hears() const;

protected:
    void OnDestroy() override;

private:
    std::unique_ptr<Engine::Microphone> mic_;
    bool tried_ = false;
    double openedAt_ = 0;
};

class BlowGame;

class BlowObject : public Engine::Cloneable<BlowObject> {
public:
    Direction MoveDirection = Direction::BOTH;
    bool HasTouchTheGround = true;
    Engine::Ref<Engine::RectTransform> RectTransform;
    Engine::Ref<Engine::Image> ObjectImage;
    bool IsInPlace = false;
    Engine::Ref<BlowGame> linkedGame;
    Engine::Vector2 PointToReach;
    float Tolerance = 0;
    Engine::Vector2 velocity;  // canvas units per second; a push adds to it, air slows it

    void Intialize(BlowGame& game, const MoveObjectData& data, bool scattered);
    void Move(Engine::Vector2 force);
    void BlockObject();

protected:
    void OnUpdate() override;
};

// The blow button of the fallback: held down, it blows.
class BlowButton : public Engine::Cloneable<BlowButton>, public Engine::IPointerDownHandler, public Engine::IPointerUpHandler {
public:
    bool held = false;
    double pressedAt = 0;
    void OnPointerDown(Engine::PointerEventData&) override;
    void OnPointerUp(Engine::PointerEventData&) override { held = false; }
    // Held long enough to be a breath, not a tap.
    bool Blowing() const;
};

class BlowGame : public Engine::Cloneable<BlowGame, Orvik::MiniGames::MiniGame> {
public:
    bool MoveGame = true;
    // Threshold of SoundCaptor::GetMicroSound (fraction of full scale, RMS): above it, a breath.
    float MinSoundLevel = 0.08f;
    Engine::Ref<Engine::RectTransform> GameImage;
    Engine::Ref<SoundCaptor> Captor;
    std::vector<Engine::Ref<BlowObject>> ObjectsToMove;
    Engine::Vector2 ForceToAdd{300, 300}, MaxForce{400, 400};
    std::vector<MoveObjectData> ObjectsData;
    Engine::Ref<Engine::Button> ImageToClick;
    Engine::SpritePtr OnSprite;
    bool CanMoveDebug = false;
    Engine::Ref<Engine::Text> SoundLevelDisplay;
    float actualMinimumSoundLevel = 0.08f;
    Engine::Ref<BlowButton> blowButton;

    void SetContent(std::vector<MoveObjectData> data);
    bool CheckWin() const;
    void ClickOnObject();
    void ResetGame() override;
    // What blows this frame: the microphone above the threshold, or the fallback held.
    bool Blowing(float level) const;

protected:
    void InitGameBase() override;
    void OnUpdate() override;

private:
    bool microphoneBlew_ = false;  // said once per game, so an author sees the microphone work
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Blow
