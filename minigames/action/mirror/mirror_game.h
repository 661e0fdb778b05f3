// The mirror game: a source casts a beam across the board; a mirror the beam strikes lights up
// and casts a beam of its own the way it faces. The player selects a mirror and turns it. When
// every mirror and the end point are lit the final button shows, and pressing it wins.
#pragma once

#include <algorithm>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/pointer_events.h"
#include "engine/ui/text.h"
#include "minigames/action/mirror/mirror_layout.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {
class ScenarioUpdater;
}

namespace Rovanter::Mirror {

inline constexpr std::string_view kSceneType = "MirrorGame";
inline constexpr std::string_view kKindWord = "mirrorGame";
inline constexpr std::string_view kTutorialText =
    "Touchez un miroir pour le choisir, puis faites glisser le doigt sur la barre pour le tourner. "
    "Allumez tous les miroirs et le cristal, puis appuyez sur le bouton final.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-mirror";
inline constexpr std::string_view kOutlineProperty = "_IsOutlineEnabled";
// The turning strip: degrees per canvas unit dragged (to the right turns clockwise).
inline constexpr float kDegreesPerPixel = 0.25f;

struct MirrorData {
    Engine::Vector2 Position;  // anchor in the container (0..1)
    Engine::Vector2 Size;      // relative to the container
    Engine::SpritePtr OffSprite, OnSprite;
    float StartAngle = 0;
};

struct MirroGameData {
    std::vector<MirrorData> Data;
    MirrorData StartPointData, EndPointData;
};

class MirrorGame;

class Mirror : public Engine::Cloneable<Mirror> {
public:
    Engine::Ref<Engine::RectTransform> RectTransform;
    bool AutoGenerateRay = false;
    bool CanEmit = true;
    Engine::Ref<Engine::Image> Image;
    Engine::SpritePtr OnSprite, OffSprite;
    std::shared_ptr<Engine::Material> material;
    Engine::Ref<MirrorGame> linkedGame;
    float startAngle = 0;
    Engine::Ref<Engine::RectTransform> StartPoint, EndPoint;
    Engine::Ref<Mirror> sourceMirror, targetMirror;
    Engine::Vector3 initialEndPointPosition, startPointWorldPosition, endPointWorldPosition, direction;
    Engine::Ref<Engine::RectTransform> ray;
    Engine::Vector3 startPoint, destinationPoint, hitPoint;
    Engine::Ref<Mirror> hittedMirror;
    // What the outline material looks like here: a ring around the selected mirror.
    Engine::Ref<Engine::GameObject> outline;
    // Where drawn beams go (under the mirrors).
    Engine::Ref<Engine::GameObject> beamLayer;
    Engine::Ref<Engine::RectTransform> RefRay;

    bool IsEmitting() const { return isEmitting_; }
    void SetIsEmitting(bool value);
    bool HasHit() const { return hasHit_; }

    void Init(const MirrorData& data, std::shared_ptr<Engine::Material> mat, MirrorGame& game);
    void ResetMirror();
    void SetMaterialActive(bool active);
    void ClickOnMirror();
    void HasHitAMirror();
    void ConnectMirror(Mirror& mirror, Engine::Vector3 point);
    void DisconnectMirror();
    void DrawRay();
    void RemoveRay();
    void ChangeStartPointPosition(Engine::Vector3 point);
    void ChangeEndPointPosition(Engine::Vector3 point);
    static float AngleBetweenToVector(Engine::Vector2 from, Engine::Vector2 to);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::ListenerId click_ = 0;
    bool isEmitting_ = false;
    bool hasHit_ = false;
};

class MirrorGame : public Engine::Cloneable<MirrorGame, Orvik::MiniGames::MiniGame> {
public:
    MirroGameData data;
    Engine::Ref<Engine::RectTransform> MirrorContainer;
    Engine::Ref<Engine::RectTransform> StartPointImage;
    Engine::Ref<Engine::RectTransform> StartPoint, EndPoint;
    Engine::Ref<Engine::GameObject> EndPointButton;
    Engine::Ref<Engine::RectTransform> RefRay;
    float MaxRaySize = 2400;
    Engine::Ref<Mirror> MirrorTemplate;
    std::vector<Engine::Ref<Mirror>> Mirrors;
    std::shared_ptr<const Engine::Material> ActiveMaterial;
    Engine::Ref<Engine::RectTransform> RotationIndicator;
    Engine::Ref<Engine::Text> RotationText;
    Engine::Ref<Mirror> actualMirror;
    Engine::Ref<Engine::GameObject> beamLayer;
    // Set by the set-up routine once the mirrors stand.
    bool IsSetUp() const { return setUp_; }

    // The scene's own layout, played when no scene record fills the game (previews, benchmarks).
    MirroGameData editorData;

    Engine::Routine SetContent(MirroGameData content);
    // Starts the set-up routine (the configuration step and the scene's first frame use it).
    void StartContent(MirroGameData content);
    bool CheckVictory() const;
    void ChangeActualMirror(Mirror* mirror);
    void OnTurn(float degrees);
    void SetFinalPointActive(bool active);
    void ResetMirrors();
    void ResetGame() override;
    // The layout as the solvability check sees it.
    Layout LayoutOf(const MirroGameData& content) const;

protected:
    void InitGameBase() override;
    void OnUpdate() override;
    void OnStart() override;

private:
    void ShowIndicator(bool shown);
    bool setUp_ = false;
    bool contentStarted_ = false;
    Engine::RoutineHandle setUpRoutine_;
};

// The strip the player drags along to turn the selected mirror.
class TurnStrip : public Engine::Cloneable<TurnStrip>,
                  public Engine::IPointerDownHandler,
                  public Engine::IInitializePotentialDragHandler,
                  public Engine::IDragHandler {
public:
    Engine::Ref<MirrorGame> game;
    void OnPointerDown(Engine::PointerEventData&) override {}
    void OnInitializePotentialDrag(Engine::PointerEventData& e) override { e.Use(); }
    // Canvas units, so that a drag turns as far on every screen.
    void OnDrag(Engine::PointerEventData& e) override {
        const auto* rect = GetGameObject().GetComponent<Engine::RectTransform>();
        const float scale = rect ? std::max(rect->LossyScale().x, 1e-3f) : 1.0f;
        if (auto* g = game.Get(); g && g->State() == Orvik::MiniGames::GameState::PLAY) g->OnTurn(-e.delta.x / scale * kDegreesPerPixel);
    }
};

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Mirror
