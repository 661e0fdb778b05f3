/*
 * Builds the sample scene in code, picture included, and registers it under its name with Build as
 * its builder. Build reads the screen orientation once and picks the positions from it, then lays
 * out the pictures, the counter with its button, and a scrolling list. ClickCounter ties the
 * button to the label: a click raises its count and rewrites the text.
 */
#include "app/sample_scene.h"

#include <cmath>
#include <string>

#include "engine/ui/factory.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
namespace {
using namespace Engine;

// A picture made in code, so the sample needs no files: a sunset over hills.
TexturePtr MakeLandscape() {
    auto t = std::make_shared<Texture>(256, 160);
    t->name = "landscape";
    for (int y = 0; y < t->Height(); ++y)
        for (int x = 0; x < t->Width(); ++x) {
            // Runs from 0 at row 0 to just under 1 at the last row, taking the sky from orange (1,
            // 0.55, 0.35) towards a pale pink (1, 0.9, 0.95).
            const float fy = static_cast<float>(y) / static_cast<float>(t->Height());
            Color sky{1.0f, 0.55f + 0.35f * fy, 0.35f + 0.6f * fy, 1};
            // The two waves keep the hill between 12 and 68 rows high, so the division by hill
            // below never meets zero, and the ridge stays clear of the sun, a disc of radius 22
            // around row 95.
            const float hill = 40 + 18 * std::sin(static_cast<float>(x) * 0.05f) + 10 * std::sin(static_cast<float>(x) * 0.013f + 1);
            const float dx = static_cast<float>(x) - 180, dy = static_cast<float>(y) - 95;
            if (dx * dx + dy * dy < 22 * 22) sky = {1, 0.92f, 0.5f, 1};
            if (static_cast<float>(y) < hill) sky = {0.2f, 0.45f + 0.2f * (static_cast<float>(y) / hill), 0.25f, 1};
            t->SetPixel(x, y, sky);
        }
    return t;
}

// Listens to the button only while enabled: OnEnable keeps the id that OnDisable needs to take the
// listener off again, and the listener holds this, so the two must stay paired. The count itself
// is not reset by a disable, and OnEnable shows it again.
class ClickCounter : public Cloneable<ClickCounter> {
public:
    Ref<Button> button;
    Ref<Text> label;
    int clicks = 0;

protected:
    void OnEnable() override {
        if (Button* b = button.Get()) listener_ = b->onClick.AddListener([this] { Count(); });
        Show();
    }
    void OnDisable() override {
        if (Button* b = button.Get()) b->onClick.RemoveListener(listener_);
    }

private:
    void Count() {
        ++clicks;
        Show();
    }
    void Show() {
        if (Text* t = label.Get()) t->text = clicks == 1 ? "1 touche" : std::to_string(clicks) + " touches";
    }
    ListenerId listener_ = 0;
};

void Build(Engine::Scene& scene) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    const ScreenOrientation orientation = scene.GetWorld().screen.orientation;
    OrientScene(canvas, orientation);
    // Sideways the screen is too short for one column: pictures on the left, the rest on the right.
    const bool landscape = IsLandscape(orientation);
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(246, 241, 231));

    RectTransform& title = UI::CreateRect(root, "Title", {0.5f, 1}, {0, landscape ? -110.0f : -130.0f}, {1400, 140});
    UI::AddText(title, "Rovanter — Été à Genève, 12 €", 72, TextAnchor::MiddleCenter, Color::Rgba8(50, 40, 30));

    auto sprite = Sprite::FromTexture(MakeLandscape());
    const Vector2 picturesAt = landscape ? Vector2{-560, -430} : Vector2{-340, -460};
    // Step from the first picture to the second. Upright they sit side by side, 680 apart for a
    // width of 640, which leaves a gap of 40; sideways they are stacked, 450 apart for a height of
    // 400, a gap of 50.
    const Vector2 nextPicture = landscape ? Vector2{0, -450} : Vector2{680, 0};
    RectTransform& picture = UI::CreateRect(root, "Picture", {0.5f, 1}, picturesAt, {640, 400});
    UI::AddImage(picture, Color::White(), sprite);
    RectTransform& tinted = UI::CreateRect(root, "TintedPicture", {0.5f, 1}, picturesAt + nextPicture, {640, 400});
    UI::AddImage(tinted, Color{0.3f, 0.6f, 1.0f, 0.5f}, sprite);

    const Vector2 controlsAnchor = landscape ? Vector2{0.5f, 1} : Vector2{0.5f, 0.5f};
    const float controlsX = landscape ? 420.0f : 0.0f;
    RectTransform& counter =
        UI::CreateRect(root, "Counter", controlsAnchor, {controlsX, landscape ? -300.0f : 280.0f}, {landscape ? 1000.0f : 1200.0f, 120});
    Text& counterText = UI::AddText(counter, "0 touches", 64, TextAnchor::MiddleCenter, Color::Rgba8(30, 30, 30));
    Button& button = UI::CreateButton(root, "Button", "Touchez-moi", controlsAnchor, {controlsX, landscape ? -490.0f : 100.0f}, {700, 170});
    button.transition = Selectable::Transition::ColorTint;
    button.colors.pressedColor = Color::Rgba8(150, 150, 150);
    root.AddComponentWith<ClickCounter>([&](ClickCounter& c) {
        c.button = button;
        c.label = counterText;
    });

    ScrollRect& scroll = UI::CreateScrollView(root, "ScrollView", {0.5f, 0}, {controlsX, landscape ? 460.0f : 520.0f}, {1100, 700});
    GameObject& content = scroll.content->GetGameObject();
    const char* stages[] = {"Étape 1 : la cathédrale", "Étape 2 : le jet d'eau", "Étape 3 : la vieille ville",
                            "Étape 4 : le parc des Bastions", "Étape 5 : le musée", "Étape 6 : le port",
                            "Étape 7 : l'île Rousseau", "Étape 8 : le retour"};
    int i = 0;
    for (const char* stage : stages) {
        // The name raises i first, so the rows are Row1 to Row8 and the odd ones take the first
        // colour below.
        RectTransform& row = UI::CreateRect(content, "Row" + std::to_string(++i), {0.5f, 1}, {0, 0}, {0, 150});
        UI::AddImage(row, i % 2 ? Color::Rgba8(255, 226, 170) : Color::Rgba8(200, 230, 201));
        UI::AddText(UI::CreateFill(row.GetGameObject(), "Label", 20), stage, 52, TextAnchor::MiddleLeft, Color::Rgba8(40, 40, 40));
    }
}
}  // namespace

void RegisterSampleScene(World& world) { world.RegisterScene({kSampleSceneName, "Scenes/Sample.scene", Build}); }

}  // namespace Rovanter
