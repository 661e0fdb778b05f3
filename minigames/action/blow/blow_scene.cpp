/*
 * Builds the blow scene in code: a canvas holding the picture board, a button in the middle of it,
 * a sound captor, a blow button and a level readout, each handed to the BlowGame component through
 * its fields. Default leaves are then added to ObjectsData. The shared scene template comes last,
 * when the game's own references are set.
 */
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/blow/blow_game.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Blow {

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    using namespace Engine;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(44, 62, 54));
    auto& game = root.AddComponent<BlowGame>();
    RectTransform& board = UI::CreateRect(root, "Picture", {0.5f, 0.5f}, {0, 120}, {1300, 1300});
    Image& picture = UI::AddImage(board, Color::Rgba8(214, 196, 160));
    // The board is only a backdrop, so it takes no pointer hits; the button on top of it does.
    picture.raycastTarget = false;
    game.GameImage = board;
    // The picture hidden below the scattered items.
    Button& hidden = UI::CreateButton(board.GetGameObject(), "ImageToClick", "", {0.5f, 0.5f}, {0, 0}, {420, 420},
                                      Color::Rgba8(240, 200, 80));
    // The button shows a picture only, so the label the factory may have given it is switched off.
    if (auto* label = hidden.GetGameObject().Find("Text")) label->SetActive(false);
    hidden.GetComponent<Image>()->sprite = Shapes::Disc(420, 60);
    // The listener holds a Ref and tests it, so a click that arrives after the game is destroyed
    // does nothing.
    hidden.onClick.AddConfiguredListener([g = Ref<BlowGame>(game)] {
        if (g) g->ClickOnObject();
    });
    game.ImageToClick = hidden;

    auto& captor = root.AddComponent<SoundCaptor>();
    game.Captor = captor;
    RectTransform& buttonRect = UI::CreateRect(root, "BlowButton", {0.5f, 0}, {0, 190}, {520, 170});
    UI::Rounded(UI::AddImage(buttonRect, Color::Rgba8(86, 160, 211)), 60);
    Orvik::Utility::FollowInterfaceText(UI::AddText(UI::CreateFill(buttonRect.GetGameObject(), "Text"), "", 64, TextAnchor::MiddleCenter, Color::White()), "blow-button", "Souffler");
    game.blowButton = &buttonRect.GetGameObject().AddComponent<BlowButton>();
    RectTransform& levelRect = UI::CreateRect(root, "Level", {1, 0}, {-120, 190}, {200, 80});
    game.SoundLevelDisplay = UI::AddText(levelRect, "0.00", 40, TextAnchor::MiddleCenter, Color::Rgba8(200, 220, 210));

    // Until a scenario fills it (a preview of the scene type): leaves over the hidden picture.
    for (int i = 0; i < 14; ++i) {
        MoveObjectData leaf;
        leaf.ObjectSprite = Shapes::Disc(200);
        leaf.Size = {260, 260};
        game.ObjectsData.push_back(leaf);
    }

    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                      {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    parts.timer->delay = 0;
}

}  // namespace Rovanter::Blow
