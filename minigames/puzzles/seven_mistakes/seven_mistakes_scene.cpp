/*
 * Builds the seven-mistakes scene in code: canvas, title, counter, picture, and the hidden
 * templates from which the game clones its buttons and error markers. It also paints a picture of
 * its own, two copies of a landscape whose seven discs differ in colour, and derives the mistake
 * rectangles from the same table of spots, so that drawing and touch areas agree. Order matters
 * towards the end: the picture gets its sprite and size, the templates get their sprites, and only
 * then are the buttons made.
 */
#include <array>
#include <cmath>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/framework/drawn_pictures.h"
#include "minigames/framework/scene_template.h"
#include "minigames/puzzles/seven_mistakes/seven_mistakes_game.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter::SevenMistakes {
namespace {
using namespace Engine;
using namespace Orvik::MiniGames;

constexpr Color kWall = Color::Rgba8(44, 40, 52);
constexpr Color kLabel = Color::Rgba8(244, 236, 220);

// The authored picture: the same little landscape twice, the second with seven changes. Upright
// the copies lie one above the other (the changed one below), sideways side by side (on the right).
struct Spot {
    Vector2 at;  // in a copy: 0..1 from its lower-left corner
    float radius;  // share of the copy's shorter side
};
// Drawing and touch areas both read this table, so moving a spot moves the two together.
constexpr std::array<Spot, 7> kSpots{{{{0.18f, 0.78f}, 0.08f},
                                      {{0.46f, 0.70f}, 0.06f},
                                      {{0.80f, 0.80f}, 0.07f},
                                      {{0.16f, 0.34f}, 0.07f},
                                      {{0.42f, 0.22f}, 0.06f},
                                      {{0.66f, 0.40f}, 0.08f},
                                      {{0.86f, 0.18f}, 0.06f}}};

// Paints the picture and appends one rectangle per spot to mistakes, as fractions of the whole
// picture rather than of one copy.
SpritePtr AuthoredPicture(bool sideways, std::vector<MistakeButtonInfos>& mistakes) {
    const int w = sideways ? 960 : 720, h = sideways ? 540 : 780;
    // Each copy is half of the picture: 480 x 540 sideways, 720 x 390 upright.
    const Vector2 copy = sideways ? Vector2{w / 2.0f, static_cast<float>(h)} : Vector2{static_cast<float>(w), h / 2.0f};
    const float shorter = std::min(copy.x, copy.y);
    static constexpr std::array<Color, 6> inks{Color::Rgba8(214, 69, 65), Color::Rgba8(52, 120, 214), Color::Rgba8(240, 200, 60),
                                               Color::Rgba8(236, 120, 40), Color::Rgba8(140, 80, 190), Color::Rgba8(250, 250, 250)};
    SpritePtr picture = Drawn::Picture(w, h, [=](float x, float y) {
        // Which copy, and where in it (v from its bottom).
        const bool changed = sideways ? x >= copy.x : y >= copy.y;
        const float px = sideways && changed ? x - copy.x : x;
        const float py = !sideways && changed ? y - copy.y : y;
        // y runs downwards in the picture while the spots are measured from the bottom, hence the
        // flip.
        const float u = px / copy.x, v = 1 - py / copy.y;
        Color c = Color{0.55f + 0.3f * v, 0.75f + 0.15f * v, 0.95f, 1};
        const float hill = 0.42f + 0.06f * std::sin(u * 7.0f);
        if (v < hill) c = Color{0.30f, 0.62f - 0.2f * (hill - v), 0.32f, 1};
        for (size_t i = 0; i < kSpots.size(); ++i) {
            const Spot& s = kSpots[i];
            // Distance to the disc's rim in pixels, negative inside. Scaling u and v back to
            // pixels first keeps the disc round although a copy is not square.
            const float d = std::hypot((u - s.at.x) * copy.x, (v - s.at.y) * copy.y) - s.radius * shorter;
            // The changed copy takes the ink three places further on. With six inks that can never
            // be the same one: the first spot has ink 0 in one copy and ink 3 in the other, and
            // the seventh wraps round to the same pair.
            const Color ink = inks[changed ? (i + 3) % inks.size() : i % inks.size()];
            // A dark disc 3 pixels larger goes down first and the ink 3 pixels smaller on top,
            // which leaves a dark rim about 6 pixels wide.
            c = Drawn::Over(c, Color::Rgba8(40, 30, 30), Drawn::Cover(d - 3));
            c = Drawn::Over(c, ink, Drawn::Cover(d + 3));
        }
        const float seam = sideways ? std::abs(x - copy.x) : std::abs(y - copy.y);
        return Drawn::Over(c, kWall, Drawn::Cover(seam - 5));
    });
    for (const Spot& s : kSpots) {
        const Vector2 inCopy{s.at.x, s.at.y};
        // Only the changed copy gets rectangles, so a touch on the other copy counts as an error.
        // The first spot, at 0.18, 0.78, lands at 0.59, 0.78 sideways and at 0.18, 0.39 upright.
        const Vector2 centre = sideways ? Vector2{0.5f + inCopy.x * 0.5f, inCopy.y} : Vector2{inCopy.x, inCopy.y * 0.5f};
        // The touch area is a square in pixels, 1.3 times the disc's diameter. Sideways, a radius
        // of 0.08 gives 2.6 x 0.08 x 480, about 100 pixels; dividing by width and height
        // separately keeps it square on the picture.
        const float side = 2.6f * s.radius * shorter;
        mistakes.push_back({centre, {side / static_cast<float>(w), side / static_cast<float>(h)}});
    }
    return picture;
}

SpritePtr Cross() {
    return Drawn::Picture(96, 96, [](float x, float y) {
        const float cx = x - 48, cy = y - 48;
        const float a = std::abs(cx - cy) / std::sqrt(2.0f), b = std::abs(cx + cy) / std::sqrt(2.0f);
        // a and b are the distances from the two diagonals. Being near either one is enough, which
        // makes two strokes 18 pixels wide, and the circle of radius 40 cuts off their ends.
        const float d = std::max(std::min(a, b) - 9, std::hypot(cx, cy) - 40);
        // The white edge reaches 4 pixels further than the red, to 44 from the centre, and so
        // still fits the 48 available.
        return Drawn::Over(Drawn::Over(Color::Clear(), Color::White(), Drawn::Cover(d - 4) * 0.9f), Color::Rgba8(230, 50, 50), Drawn::Cover(d));
    });
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    const bool wide = options.landscape;
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Wall"), kWall);
    const float width = wide ? 2048.0f : 1536.0f, height = wide ? 1536.0f : 2048.0f;
    RectTransform& titleRect = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -360}, {0, 90});
    titleRect.SetAnchors({0, 1}, {1, 1});
    titleRect.SetOffsets({60, -405}, {-340, -315});
    Text& title = Orvik::Utility::FollowInterfaceText(UI::AddText(titleRect, "", 56, TextAnchor::MiddleLeft, kLabel), "seven-mistakes-title", "Trouvez les différences");
    title.bestFit = true;
    RectTransform& pill = UI::CreateRect(root, "Counter", {1, 1}, {-180, -360}, {260, 96});
    UI::Rounded(UI::AddImage(pill, Color::Rgba8(80, 200, 120)), 48);
    Text& counter = UI::AddText(UI::CreateFill(pill.GetGameObject(), "Text"), "0 / 7", 52, TextAnchor::MiddleCenter, Color::White());

    // Leaves 1808 x 1036 in landscape and 1296 x 1548 upright. Configure fits a record's picture
    // into this same area, through game.pictureArea.
    const Vector2 area{width - 240, height - 500};
    RectTransform& pictureRect = UI::CreateRect(root, "Picture", {0.5f, 1}, {0, -430 - area.y / 2}, area);
    Image& pictureImage = UI::AddImage(pictureRect);
    auto& game = root.AddComponent<MistakeGame>();
    game.GameImage = pictureRect;
    game.pictureArea = area;
    game.counter = counter;
    game.title = title;
    // The catch-all sits on the picture itself, and the mistake buttons become children of that
    // picture.
    pictureRect.GetGameObject().AddComponent<MistakeVoid>().game = game;

    // The marks' pictures, as the scene holds them.
    GameObject& refs = root.AddChild("Marks");
    // These objects only hold sprites for SetSpritesToTemplates to copy and are not shown
    // themselves.
    refs.SetActive(false);
    Image& right = UI::AddImage(UI::CreateRect(refs, "Right"), Color::White(), Shapes::Disc(160, 14));
    Image& wrong = UI::AddImage(UI::CreateRect(refs, "Wrong"), Color::White(), Cross());
    game.RightAnswerRef = right;
    game.WrongAnswerRef = wrong;

    RectTransform& buttonRect = UI::CreateRect(root, "MistakeTemplate", {0.5f, 0.5f}, {0, 0}, {100, 100});
    // Fully transparent, yet needed: it is the area a touch can hit.
    Image& hit = UI::AddImage(buttonRect, Color::Clear());
    Button& button = buttonRect.GetGameObject().AddComponent<Button>();
    // A button that changed its look under the finger would give the mistake's place away.
    button.transition = Selectable::Transition::None;
    button.targetGraphic = hit;
    Image& ring = UI::AddImage(UI::CreateFill(buttonRect.GetGameObject(), "Ring", -14), Color::Rgba8(90, 230, 130));
    // The ring is decoration and must not take touches from the button beneath it.
    ring.raycastTarget = false;
    ring.GetGameObject().SetActive(false);
    auto& mistake = buttonRect.GetGameObject().AddComponent<MistakeButton>();
    mistake.RectTransform = buttonRect;
    mistake.ring = ring;
    button.onClick.AddConfiguredListener([m = Ref<MistakeButton>(mistake)] {
        if (m) m->OnClick();
    });
    buttonRect.GetGameObject().SetActive(false);
    game.mistakeButtonTemplate = mistake;

    RectTransform& markerRect = UI::CreateRect(root, "MarkerTemplate", {0.5f, 0.5f}, {0, 0}, {96, 96});
    Image& marker = UI::AddImage(markerRect);
    // Markers pile up on the picture during play; if they took touches, a further touch at the
    // same place would not reach the picture.
    marker.raycastTarget = false;
    markerRect.GetGameObject().AddComponent<MistakeMarker>();
    markerRect.GetGameObject().SetActive(false);
    game.errorMarkerTemplate = marker;

    // The authored picture and its mistakes, played when no scene record fills the game.
    std::vector<MistakeButtonInfos> mistakes;
    pictureImage.sprite = AuthoredPicture(wide, mistakes);
    // The same fit as in Configure: a 720 x 780 sprite upright gets the smaller of 1.8 and about
    // 1.98, and becomes 1296 x 1404.
    const float scale = std::min(area.x / pictureImage.sprite->rect.width, area.y / pictureImage.sprite->rect.height);
    pictureRect.sizeDelta = {pictureImage.sprite->rect.width * scale, pictureImage.sprite->rect.height * scale};
    game.SetSpritesToTemplates();
    // Needs the button template, the picture's final size and the ring sprite, all set above. A
    // later call from Configure replaces these buttons.
    game.SetMistakeButtonInfos(mistakes);

    auto parts = BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), wide});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    // In this game errors come from touches beside the mistakes, which ClickOnVoid passes to
    // AddError.
    game.canHaveError = true;
    game.maximumErrors = 5;
}

}  // namespace Rovanter::SevenMistakes
