/*
 * Builds the mirror puzzle's scene in code and hands its pieces to the MirrorGame on the canvas
 * root. One helper makes the template mirror, the lamp and the goal, so the three share a
 * structure and differ by their flags; they are then given the same beam layer and reference ray.
 * The selection rings, the indicator and the final button start switched off. The layout is
 * written as fractions of the board, and the framework parts come last because they take the
 * filled-in game.
 */
#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/mirror/mirror_game.h"
#include "minigames/framework/scene_template.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::Mirror {
namespace {
using namespace Engine;

constexpr Color kBeam = Color::Rgba8(255, 236, 140, 230);

// A round object of the board: its picture, a ring that shows it is selected, an arrow along
// its own x axis (the way its beam goes), its beam markers and the circle beams meet.
Mirror& BuildMirrorObject(GameObject& parent, const std::string& name, Vector2 size, Color color, bool emits, bool arrow) {
    RectTransform& rect = UI::CreateRect(parent, name, {0.5f, 0.5f}, {0, 0}, size);
    GameObject& o = rect.GetGameObject();
    Image& image = UI::AddImage(rect, color, Shapes::Disc(160));
    image.preserveAspect = true;
    // The arrow is anchored to the right edge, on the object's local x axis, so turning the object
    // by an angle points the arrow the way a beam at that angle goes.
    if (arrow) {
        RectTransform& facing = UI::CreateRect(o, "Facing", {1, 0.5f}, {14, 0}, {46, 46});
        UI::AddImage(facing, Color::Rgba8(255, 250, 230, 220), Shapes::Disc(46)).raycastTarget = false;
    }
    // The ring is 44 larger than the disc, 22 on each side: a 150 mirror gets a 194 ring.
    RectTransform& ring = UI::CreateRect(o, "Outline", {0.5f, 0.5f}, {0, 0}, size + Vector2{44, 44});
    UI::AddImage(ring, Color::Rgba8(120, 240, 255), Shapes::Disc(200, 16)).raycastTarget = false;
    ring.GetGameObject().SetActive(false);
    // Both markers start at the centre. The solver reads the end marker's position as the place
    // where this object's beam stops.
    RectTransform& start = UI::CreateRect(o, "StartPoint", {0.5f, 0.5f}, {0, 0}, {4, 4});
    RectTransform& end = UI::CreateRect(o, "EndPoint", {0.5f, 0.5f}, {0, 0}, {4, 4});
    o.AddComponent<Collider2D>().shape = ColliderShape::Circle;
    auto& m = o.AddComponent<Mirror>();
    m.RectTransform = rect;
    m.Image = image;
    m.CanEmit = emits;
    m.StartPoint = start;
    m.EndPoint = end;
    m.outline = ring.GetGameObject();
    return m;
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    // The orientation changes the canvas and the framework parts; the board and the strip keep the
    // same sizes in both.
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Crypt"), Color::Rgba8(22, 20, 34));
    auto& game = root.AddComponent<MirrorGame>();

    RectTransform& board = UI::CreateRect(root, "MirrorContainer", {0.5f, 0.5f}, {0, 40}, {1400, 1360});
    UI::Rounded(UI::AddImage(board, Color::Rgba8(44, 40, 62)), 40).raycastTarget = false;
    GameObject& b = board.GetGameObject();
    game.MirrorContainer = board;
    GameObject& beams = UI::CreateFill(b, "Beams").GetGameObject();
    game.beamLayer = beams;
    RectTransform& refRay = UI::CreateRect(root, "RefRay", {0.5f, 0.5f}, {0, 0}, {100, 16});
    UI::Rounded(UI::AddImage(refRay, kBeam), 8).raycastTarget = false;
    refRay.GetGameObject().SetActive(false);
    game.RefRay = refRay;

    // A new material is made per scene, so a value set on this outline does not carry over to
    // another scene.
    auto material = std::make_shared<Material>();
    material->name = "MirrorOutline";
    material->SetFloat(kOutlineProperty, 0);
    game.ActiveMaterial = material;

    // The Button goes on the template alone. The lamp and the goal come from the same helper but
    // give up being raycast targets, so they do not take taps.
    Mirror& templ = BuildMirrorObject(root, "MirrorTemplate", {150, 150}, Color::Rgba8(170, 190, 220), true, true);
    Button& press = templ.GetGameObject().AddComponent<Button>();
    press.targetGraphic = templ.Image;
    templ.GetGameObject().SetActive(false);
    game.MirrorTemplate = templ;

    Mirror& source = BuildMirrorObject(b, "StartPoint", {170, 170}, Color::Rgba8(255, 210, 90), true, true);
    source.AutoGenerateRay = true;
    source.Image->raycastTarget = false;
    Mirror& goal = BuildMirrorObject(b, "EndPoint", {180, 180}, Color::Rgba8(140, 230, 200), false, false);
    goal.Image->raycastTarget = false;
    // The game keeps the transforms, and the solver gets the Mirror back from them with
    // GetComponent, so the component must stay on the same object as its transform.
    game.StartPoint = source.RectTransform;
    game.EndPoint = goal.RectTransform;
    RectTransform& lamp = UI::CreateRect(b, "StartPointImage", {0.5f, 0.5f}, {0, 0}, {90, 90});
    UI::AddImage(lamp, Color::Rgba8(255, 250, 220), Shapes::Disc(90)).raycastTarget = false;
    game.StartPointImage = lamp;
    // The helper leaves these two references unset, so an object it makes needs them filled in
    // here.
    for (Mirror* m : {&templ, &source, &goal}) {
        m->beamLayer = beams;
        m->RefRay = refRay;
    }

    // Selection indicator: a ring with a needle, put on the selected mirror and turned with it.
    RectTransform& indicator = UI::CreateRect(b, "RotationIndicator", {0.5f, 0.5f}, {0, 0}, {250, 250});
    UI::AddImage(indicator, Color::Rgba8(120, 240, 255, 120), Shapes::Disc(250, 8)).raycastTarget = false;
    // Anchored to the ring's right edge like the mirror's arrow, so both point the same way at the
    // same rotation.
    RectTransform& needle = UI::CreateRect(indicator.GetGameObject(), "Needle", {1, 0.5f}, {-30, 0}, {60, 10});
    UI::AddImage(needle, Color::Rgba8(120, 240, 255, 220)).raycastTarget = false;
    indicator.GetGameObject().SetActive(false);
    game.RotationIndicator = indicator;

    // The turning strip under the board, with the selected mirror's angle.
    RectTransform& strip = UI::CreateRect(root, "TurnStrip", {0.5f, 0}, {0, 250}, {1300, 180});
    // The strip's image stays a raycast target while the ticks below give it up, so a drag that
    // begins on a tick still lands on the strip.
    UI::Rounded(UI::AddImage(strip, Color::Rgba8(60, 56, 86)), 60);
    strip.GetGameObject().AddComponent<TurnStrip>().game = game;
    // Thirteen ticks run from -540 to 540 in steps of 90, with i = 6 at the centre. The tall ones
    // are i = 0, 3, 6, 9 and 12.
    for (int i = 0; i < 13; ++i) {
        RectTransform& tick = UI::CreateRect(strip.GetGameObject(), "Tick" + std::to_string(i), {0.5f, 0.5f}, {-540.0f + 90.0f * i, 0}, {8, i % 3 == 0 ? 90.0f : 50.0f});
        UI::AddImage(tick, Color::Rgba8(150, 146, 190)).raycastTarget = false;
    }
    RectTransform& angle = UI::CreateRect(strip.GetGameObject(), "Angle", {0.5f, 1}, {0, 50}, {400, 70});
    game.RotationText = UI::AddText(angle, "", 52, TextAnchor::MiddleCenter, Color::Rgba8(200, 240, 255));

    Button& finish = Orvik::Utility::FollowInterfaceText(UI::CreateButton(root, "EndPointButton", "", {0.5f, 0}, {0, 480}, {640, 150}, Color::Rgba8(240, 190, 70),
                                                                         Color::Rgba8(40, 30, 20)),
                                                        "mirror-open-door", "Ouvrir la porte");
    UI::Rounded(*finish.GetComponent<Image>(), 60);
    // Being visible does not decide the win: the press checks the play state and the victory test
    // again. The Ref is tested first in case the game is gone.
    finish.onClick.AddConfiguredListener([g = Ref<MirrorGame>(game)] {
        if (g && g->State() == Orvik::MiniGames::GameState::PLAY && g->CheckVictory()) g->WinGame();
    });
    finish.GetGameObject().SetActive(false);
    game.EndPointButton = finish.GetGameObject();

    // The scene's own layout: the lamp aims at the first mirror; three mirrors to turn.
    const Vector2 area = board.sizeDelta;
    const Vector2 lampAt{0.1f, 0.88f}, firstAt{0.45f, 0.6f};
    // The offset is scaled to board units before the angle is taken, because the board is not
    // square: (0.35, -0.28) becomes (490, -380.8), about -37.9 degrees, where the raw fractions
    // would give about -38.7.
    const Vector2 d = Vector2::Scale(firstAt - lampAt, area);
    game.editorData.StartPointData = {lampAt, {}, nullptr, nullptr, std::atan2(d.y, d.x) * Engine::Mathf::Rad2Deg};
    game.editorData.EndPointData = {{0.18f, 0.18f}, {}, nullptr, nullptr, 0};
    // firstAt serves both the lamp's aim and this mirror's place, so moving it keeps the two in
    // line.
    game.editorData.Data = {{firstAt, {}, nullptr, nullptr, 90}, {{0.86f, 0.74f}, {}, nullptr, nullptr, 200},
                            {{0.78f, 0.24f}, {}, nullptr, nullptr, 15}};

    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
}

}  // namespace Rovanter::Mirror
