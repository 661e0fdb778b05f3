/*
 * Draws an authored picture and builds the scene around it. The glass is a masked disc over the
 * picture, and a second copy of the picture lies inside it, so the enlarged view and its items
 * show only through the disc. Once the game holds its references, the authored items are created
 * and the enlarged copy is aligned; that order is needed because both steps work through those
 * references. A small component then keeps the rim on the moving glass.
 */
#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/canvas.h"
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/scan_image/scan_image_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Scan {
namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

constexpr Color kBack = Color::Rgba8(40, 36, 44);
constexpr Color kLabel = Color::Rgba8(246, 236, 214);

// The authored picture: a meadow with flowers, and what is hidden in it.
SpritePtr AuthoredPicture() {
    return Drawn::Picture(640, 640, [](float x, float y) {
        Color c{0.55f + 0.3f * y / 640, 0.78f, 0.95f - 0.4f * y / 640, 1};
        // Above a wavy line around y = 300 the sky is replaced by ground; y grows downwards in
        // this drawing.
        if (y > 300 + 20 * std::sin(x / 60.0f)) c = Color{0.35f, 0.62f - 0.15f * (y - 300) / 340, 0.3f, 1};
        for (int i = 0; i < 14; ++i) {
            // The remainders scatter the flowers the same way on each run, within x 20 to 620 and
            // y 340 to 620. Flower 6 has 622 mod 600 + 20 = 42 and 318 mod 280 + 340 = 378.
            const float fx = std::fmod(97.0f * static_cast<float>(i) + 40, 600) + 20, fy = 340 + std::fmod(53.0f * static_cast<float>(i), 280);
            c = Drawn::Over(c, Color::Rgba8(250, 240, 200), Drawn::Cover(std::hypot(x - fx, y - fy) - 9));
        }
        return c;
    });
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    const bool wide = options.landscape;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Back"), kBack);
    RectTransform& titleRect = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -360}, {0, 90});
    titleRect.SetAnchors({0, 1}, {1, 1});
    // The title stops 340 from the right edge because the counter, 260 wide and centred at 180,
    // starts at 310.
    titleRect.SetOffsets({60, -405}, {-340, -315});
    Text& title = Orvik::Utility::FollowInterfaceText(UI::AddText(titleRect, "", 52, TextAnchor::MiddleLeft, kLabel), "scan-image-title", "Trouvez les objets cachés avec la loupe");
    title.bestFit = true;
    RectTransform& pill = UI::CreateRect(root, "Counter", {1, 1}, {-180, -360}, {260, 96});
    UI::Rounded(UI::AddImage(pill, Color::Rgba8(230, 170, 60)), 48);
    Text& counter = UI::AddText(UI::CreateFill(pill.GetGameObject(), "Text"), "0 / 0", 52, TextAnchor::MiddleCenter, Color::White());

    const Vector2 area = wide ? Vector2{1700, 1000} : Vector2{1280, 1400};
    // Half the height is added so that the picture's top stays 440 down in both layouts: its
    // centre is at -1140 in portrait and -940 in landscape.
    RectTransform& backgroundRect = UI::CreateRect(root, "Picture", {0.5f, 1}, {0, -440 - area.y / 2}, area);
    Image& background = UI::AddImage(backgroundRect, Color::White(), AuthoredPicture());
    RectTransform& glassRect = UI::CreateRect(backgroundRect.GetGameObject(), "Glass", {0.5f, 0.5f}, {0, 0}, {440, 440});
    Image& glass = UI::AddImage(glassRect, Color::White(), Shapes::Disc(440));
    glassRect.GetGameObject().AddComponent<Mask>();
    // It must be as large as the picture behind, since the game's pivot is a fraction of that
    // picture and has to mean the same spot here.
    RectTransform& scaledRect = UI::CreateRect(glassRect.GetGameObject(), "Enlarged", {0.5f, 0.5f}, {0, 0}, area);
    Image& enlarged = UI::AddImage(scaledRect, Color::White(), background.sprite);
    enlarged.raycastTarget = false;
    // The rim is the glass's sibling, not its child, because the mask would cut it off: it is 470
    // wide against 440, so 15 stick out all round.
    RectTransform& rimRect = UI::CreateRect(backgroundRect.GetGameObject(), "Rim", {0.5f, 0.5f}, {0, 0}, {470, 470});
    Image& rim = UI::AddImage(rimRect, Color::Rgba8(70, 50, 36), Shapes::Disc(470, 18));
    rim.raycastTarget = false;

    auto& game = root.AddComponent<ScanImage>();
    game.MagnifyingGlassMask = glass;
    game.GameBackground = backgroundRect;
    game.MagnifyingGlassRectTransform = glassRect;
    game.ScaledBackgroundRectTransform = scaledRect;
    game.ObjectsFoundCounter = counter;
    game.title = title;
    // The authored items, hidden when no scene record fills the game.
    for (int i = 0; i < 4; ++i) {
        SpritePtr symbol = Drawn::Symbol(i, 72);
        symbol->name = "item-" + std::to_string(i);
        // The items lie at (0.2, 0.3), (0.4, 0.42), (0.6, 0.3) and (0.8, 0.42). The last is the
        // decoy, which is why three are to be found.
        game.JsonEmulation.push_back({{0.2f + 0.2f * static_cast<float>(i), 0.3f + 0.12f * static_cast<float>(i % 2)}, symbol, i != 3});
    }
    game.NumberOfCorrectHiddenItem = 3;
    // Done directly, with EmulateJson left false, so OnStart does not put the authored items back
    // over those of a scene record.
    game.InitGameFromJson(game.JsonEmulation);
    // Sets the enlargement for the starting position; otherwise the copy would stay at normal size
    // until the first drag.
    game.MoveScaledBackground();
    // Keeps the rim on the glass.
    struct RimFollower : Engine::Cloneable<RimFollower> {
        // The rim copies the glass's position in the late update, after the game has handled the
        // drag of that frame.
        Ref<RectTransform> glass;
        void OnLateUpdate() override {
            if (auto* rect = GetComponent<RectTransform>(); rect && glass) rect->anchoredPosition = glass->anchoredPosition;
        }
    };
    rimRect.GetGameObject().AddComponent<RimFollower>().glass = glassRect;

    auto parts = BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Scan
