// The finger painter: brush stamps in a chosen colour, or white eraser stamps, on a picture
// (a colouring page); when done, the result can be looked at, saved into the gallery, shared,
// and the painting validated.
//
// The painting lives in a texture. Each frame the finger is held on the painting surface adds
// one stamp object (a soft disc) under brushContainer; the surface shows the base texture with
// the stamps over it. After more than kBakeBound stamps since the last bake, the stamps are
// baked into the base texture on the next frame (drawn into its pixels in order, as they were
// shown) and destroyed, so the number of live stamps, and the cost of a frame, stays bounded.
// RenderTarget() is the painting as it stands (base plus live stamps): the off-screen target.
#pragma once

#include <string_view>
#include <vector>

#include "engine/core/event_list.h"
#include "engine/render/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/selectable.h"
#include "engine/ui/text.h"
#include "minigames/framework/game_registry.h"
#include "minigames/framework/mini_game.h"

namespace Orvik::Painter {

inline constexpr std::string_view kTutorialText =
    "Choisissez une couleur et peignez du doigt sur le dessin. La gomme efface ; touchez « Terminer » quand votre œuvre est prête.";
inline constexpr std::string_view kTutorialTextKey = "text-tutorial-painter";
// Stamps since the last bake beyond which the next frame bakes.
inline constexpr int kBakeBound = 1000;
// Texture pixels of stamp diameter per unit of brushSize / erazerSize.
inline constexpr float kPixelsPerSize = 4;

// One stamp as it was laid: centre in texture pixels (x right, y down), diameter, colour.
struct Stamp {
    float x = 0, y = 0, diameter = 0;
    Engine::Color color;
};

class Painter : public Engine::Cloneable<Painter, Orvik::MiniGames::MiniGame> {
public:
    Engine::Color brushColor = Engine::Color::Rgba8(214, 60, 60);
    int brushSize = 6;
    int erazerSize = 12;
    Engine::Ref<Engine::GameObject> brushContainer;
    Engine::Ref<Engine::GameObject> BrushGuide;
    Engine::SpritePtr stampSprite;  // the stamp template's picture (a soft disc)
    Engine::TexturePtr DefaultImage;
    Engine::Ref<Engine::RawImage> surface;  // shows the base texture; the stamps lie over it
    Engine::Ref<Engine::GameObject> ResultPannel;
    Engine::Ref<Engine::RawImage> ResultImage;
    Engine::Ref<Engine::GameObject> Brush;
    Engine::Ref<Engine::Image> BrushChangingColorPart;
    Engine::Ref<Engine::GameObject> Eraser;
    Engine::EventList<> OnFinished;
    int brushCounter = 0;
    bool saving = false;
    Engine::TexturePtr resultImage;
    bool isErasing = false;

    // Ours: the colour pots, the tool and result buttons (for solvers), the saved-file line.
    std::vector<Engine::Ref<Engine::Button>> colorPots;
    Engine::Ref<Engine::Button> brushButton, eraserButton, finishButton, backButton, validateButton, saveButton, shareButton;
    Engine::Ref<Engine::Text> savedMessage;

    Painter() = default;
    Painter(const Painter& other);

    void OnFinishPainting();
    void BackToPainting();
    void ValidatePainting();
    void OnSavePhoto();
    void OnSharePhoto();
    void OnColorPotClicked(Engine::Image& pot);
    void OnEraserClicked();
    void OnBrushClicked();
    // Bakes the live stamps into the base texture.
    void SaveTexture();
    // Starts the painting again from DefaultImage (after the scene record changed it).
    void ResetBase();

    // The base texture (what the surface shows under the stamps).
    const Engine::TexturePtr& BaseTexture() const { return base_; }
    const std::vector<Stamp>& LiveStamps() const { return stamps_; }
    int LiveStampObjects() const;
    // The painting as it stands: the base with the live stamps drawn over it.
    Engine::TexturePtr RenderTarget() const;
    bool IsShowingResult() const { return ResultPannel && ResultPannel->ActiveSelf(); }

protected:
    void OnEnable() override;
    void OnStart() override;
    void OnUpdate() override;

private:
    void Paint(Engine::Vector2 screenPoint);
    bool SurfaceOnTop(Engine::Vector2 screenPoint);

    Engine::TexturePtr base_;
    std::vector<Stamp> stamps_;  // in the order they were laid, matching brushContainer's children
    bool enlarged_ = false;
};

// Draws `stamp` into `pixels` (RGBA8, top row first, width x height) as it is shown on screen.
void DrawStamp(std::span<std::uint8_t> pixels, int width, int height, const Stamp& stamp);
// The coverage of a stamp's disc at `distance` from its centre (the soft edge every stamp has,
// on screen and when baked).
float StampCoverage(float distance, float radius);
// A colouring page drawn in code: a house under a tree and a sun, black outlines on white.
Engine::TexturePtr DrawnColouringPage(int size);

}  // namespace Orvik::Painter

namespace Rovanter::Painter {

inline constexpr std::string_view kSceneType = "Painter";
inline constexpr std::string_view kLandscapeSceneType = "Painter_Landscape";
// The optional picture the painting starts from.
inline constexpr std::string_view kPictureKey = "image-painter";

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options);
void Configure(ScenarioUpdater& updater);
bool Solve(Engine::Harness& h);

}  // namespace Rovanter::Painter
