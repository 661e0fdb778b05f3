/*
 * Lays out the reconstruction scene for either orientation: the framed picture, the candidates'
 * panel, the validate button and two authored parts. It only stores those parts in PartsInfo; the
 * game turns them into objects when it initialises, or a scene record replaces them through
 * SetContent. Touching validate leads to CheckItems, the single point where the picture is judged.
 */
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/image_reconstruction/image_reconstruction_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::ImageReconstruction {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    using Orvik::MiniGames::ImageReconstructionGame;
    const bool landscape = options.landscape;
    // Upright, the width is what must fit: phones are narrower than the reference.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", landscape ? Canvas::kLandscape : Canvas::kPortrait, landscape ? 1.0f : 0.0f);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(40, 34, 30)).raycastTarget = false;
    const Vector2 at = landscape ? Vector2{-300, -20} : Vector2{0, 220};
    const Vector2 size = landscape ? Vector2{1200, 1100} : Vector2{1360, 1200};
    RectTransform& frame = UI::CreateRect(root, "Frame", {0.5f, 0.5f}, at, {size.x + 40, size.y + 40});
    UI::Rounded(UI::AddImage(frame, Color::Rgba8(150, 110, 60)), 30).raycastTarget = false;
    RectTransform& picture = UI::CreateRect(root, "Picture", {0.5f, 0.5f}, at, size);
    UI::AddImage(picture, Color::Rgba8(236, 226, 204)).raycastTarget = false;
    auto& game = root.AddComponent<ImageReconstructionGame>();
    // Parts are created as children of this rectangle, and the configuration scales its fractions
    // by this size.
    game.GameImage = picture;
    // The candidates' panel, under the picture (beside it, sideways).
    const Vector2 panelAt = landscape ? Vector2{640, 120} : Vector2{0, -640};
    const Vector2 panelSize = landscape ? Vector2{620, 300} : Vector2{1400, 320};
    RectTransform& panel = UI::CreateRect(root, "SpritesPanel", {0.5f, 0.5f}, panelAt, panelSize);
    UI::Rounded(UI::AddImage(panel, Color::Rgba8(70, 58, 50)), 36).raycastTarget = false;
    // The game shows and hides the panel as a whole, while the grid inside it holds the candidate
    // buttons and is emptied at each closing. The two must stay separate objects.
    game.SpritesPanel = &panel.GetGameObject();
    game.SpritesGrid = UI::CreateRect(panel.GetGameObject(), "SpritesGrid", {0.5f, 0.5f}, {}, {panelSize.x, panelSize.y});
    // Three candidates then take 3 * 190 = 570 of the 620 wide panel; at the default sizes they
    // would need 750.
    if (landscape) game.candidateSize = 170, game.candidateSpacing = 20;
    Button& validate = UI::CreateButton(root, "Validate", "Valider", {0.5f, 0.5f}, landscape ? Vector2{640, -380} : Vector2{0, -930},
                                        {520, 150}, Color::Rgba8(80, 160, 100));
    UI::Rounded(*validate.GetComponent<Image>(), 40);
    Orvik::Utility::FollowInterfaceText(validate, "reconstruction-validate", "Valider");
    if (auto* text = validate.GetGameObject().GetComponentInChildren<Text>()) text->fontSize = 64;
    // Holds a Ref and tests it at each click, so the handler does nothing once the game is gone.
    validate.onClick.AddConfiguredListener([g = Ref<ImageReconstructionGame>(game)] {
        if (g) g->CheckItems();
    });
    // Without a scene record: two parts, each with its right picture among three.
    const Color colours[] = {Color::Rgba8(214, 120, 60), Color::Rgba8(70, 150, 190), Color::Rgba8(150, 90, 170)};
    for (int i = 0; i < 2; ++i) {
        Orvik::MiniGames::ImageReconstructionPartInfo info;
        info.DefaultSprite = Orvik::MiniGames::Drawn::Tile(Color::Rgba8(120, 120, 120), 1);
        // Part 0 lists colours 0, 1, 2 and part 1 lists 1, 2, 0. The right entry is the one at the
        // part's own index, so colour 0 for the first part and colour 2 for the second.
        for (int c = 0; c < 3; ++c) info.AllSprites.push_back(Orvik::MiniGames::Drawn::Tile(colours[(c + i) % 3], c));
        info.RightSprite = info.AllSprites[static_cast<size_t>(i)];
        // Upright, the centres are at -340 and 340 with sides of 408, so the parts neither overlap
        // nor leave the picture.
        info.Position = {(i == 0 ? -0.25f : 0.25f) * size.x, 0};
        info.Size = {size.x * 0.3f, size.x * 0.3f};
        game.PartsInfo.push_back(info);
    }
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::ImageReconstruction
