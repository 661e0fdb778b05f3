#include "app/template_preview_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "inventory/inventory_item.h"
#include "inventory/inventory_screen.h"
#include "minigames/framework/scene_template.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
namespace {
using namespace Engine;
using Orvik::MiniGames::GameState;
using Orvik::MiniGames::MiniGame;

// Tap every lantern to win; each wrong tap on the water counts an error.
class LanternGame : public Cloneable<LanternGame, MiniGame> {
public:
    std::vector<Ref<Button>> lanterns;
    int lit = 0;

    void Light(Button& b) {
        if (State() != GameState::PLAY || !b.interactable) return;
        b.SetInteractable(false);
        if (auto* image = b.targetGraphic.Get()) image->color = Color::Rgba8(255, 214, 102);
        if (++lit == static_cast<int>(lanterns.size())) WinGame();
    }

protected:
    void InitGameBase() override {
        lit = 0;
        for (auto& l : lanterns)
            if (Button* b = l.Get()) {
                b->SetInteractable(true);
                if (auto* image = b->targetGraphic.Get()) image->color = Color::Rgba8(90, 110, 140);
            }
        MiniGame::InitGameBase();
    }
};

// A picture made in code for a preview item: a coloured medallion.
SpritePtr Medallion(Color color) {
    auto t = std::make_shared<Texture>(160, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            const float d = std::hypot(static_cast<float>(x) + 0.5f - 80, static_cast<float>(y) + 0.5f - 80);
            // Edges drawn with their coverage, so the medallion stays round when scaled.
            const float inner = Mathf::Clamp01(56.5f - d), outer = Mathf::Clamp01(76.5f - d);
            if (outer <= 0) continue;
            const Color rim = Color::Rgba8(250, 236, 200);
            Color c{Mathf::Lerp(rim.r, color.r, inner), Mathf::Lerp(rim.g, color.g, inner), Mathf::Lerp(rim.b, color.b, inner), 1};
            c.a = outer;
            t->SetPixel(x, y, c);
        }
    return Sprite::FromTexture(t);
}

std::vector<Orvik::Inventory::InventoryItemPtr> PreviewItems() {
    return {Orvik::Inventory::InventoryItem::CreateInstance("Boussole du capitaine", "Trésors", Medallion(Color::Rgba8(58, 110, 140)), 1,
                                                            "Une vieille boussole en laiton. Elle indique toujours le prochain lieu à visiter."),
            Orvik::Inventory::InventoryItem::CreateInstance("Clé rouillée", "Objets", Medallion(Color::Rgba8(196, 92, 48)), 1,
                                                            "Elle ouvre peut-être la porte de la vieille tour.")};
}

void Build(Engine::Scene& scene) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    // The preview plays the way the phone is held when it opens.
    const ScreenOrientation orientation = scene.GetWorld().screen.orientation;
    const bool landscape = IsLandscape(orientation);
    OrientScene(canvas, orientation);
    UI::AddImage(UI::CreateFill(root, "Sky"), Color::Rgba8(34, 52, 88));
    RectTransform& water = UI::CreateRect(root, "Water", {0.5f, 0}, {0, 380}, {0, 760});
    water.anchorMin = {0, 0};
    water.anchorMax = {1, 0};
    UI::AddImage(water, Color::Rgba8(28, 84, 110));
    auto& game = root.AddComponent<LanternGame>();
    Button& miss = water.GetGameObject().AddComponent<Button>();
    miss.transition = Selectable::Transition::None;
    miss.onClick.AddConfiguredListener([g = Ref<LanternGame>(game)] {
        if (g && g->State() == GameState::PLAY) g->AddError();
    });
    // Sideways, the lanterns spread along the width and stay clear of the header.
    const std::array<Vector2, 5> upright{{{-450, 350}, {-120, 520}, {260, 300}, {480, 620}, {40, 60}}};
    const std::array<Vector2, 5> sideways{{{-700, 180}, {-380, 330}, {120, 150}, {560, 360}, {-60, -120}}};
    const auto& spots = landscape ? sideways : upright;
    for (size_t i = 0; i < spots.size(); ++i) {
        Button& lantern = UI::CreateButton(root, "Lantern" + std::to_string(i), "", {0.5f, 0.5f}, spots[i], {190, 190},
                                           Color::Rgba8(90, 110, 140));
        lantern.GetComponent<Image>()->sprite = Shapes::Disc(190);
        lantern.onClick.AddConfiguredListener([g = Ref<LanternGame>(game), b = Ref<Button>(lantern)] {
            if (g && b) g->Light(*b);
        });
        game.lanterns.emplace_back(&lantern);
    }
    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game,
                                                      {"Allumez toutes les lanternes en les touchant. Attention : "
                                                       "chaque touche dans l'eau compte comme une erreur.",
                                                       landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    parts.timer->delay = 90;
    // What the loot popup lists when the preview opens it: the scene's coins and two finds.
    parts.lootDisplayer->coins = 15;
    parts.lootDisplayer->reward->ListOfItems = PreviewItems();
    game.canHaveError = true;
    game.maximumErrors = 5;
}
}  // namespace

void RegisterTemplatePreviewScene(World& world) {
    world.RegisterScene({kTemplatePreviewSceneName, "Scenes/TemplatePreview.scene", Build});
}

bool OpenPreviewPopup(World& world, std::string_view popup) {
    const std::string base = "Canvas/SceneTemplate/";
    const std::pair<std::string_view, const char*> names[] = {
        {"tutorial", "TutorialPopup"}, {"win", "WinPopup"}, {"lose", "LosePopup"}, {"loot", "LootPopup"}, {"pass", "PassPopup"}};
    for (const auto& [key, object] : names) {
        if (key != popup) continue;
        GameObject* o = world.FindObject(base + object);
        auto* p = o ? o->GetComponent<Orvik::Popups::Popup>() : nullptr;
        if (p == nullptr) return false;
        if (GameObject* tuto = world.FindObject(base + "TutorialPopup"); tuto && key != "tutorial")
            if (auto* t = tuto->GetComponent<Orvik::Popups::Popup>()) t->HidePopup();
        if (auto* loot = o->GetComponent<Orvik::Popups::LootDisplayer>()) loot->InitializeContent();
        p->DisplayPopup();
        return true;
    }
    return false;
}

}  // namespace Rovanter

namespace Rovanter {

bool SolveTemplatePreview(Engine::Harness& h) {
    using namespace Engine;
    const std::string base = "Canvas/SceneTemplate/";
    auto shown = [&](const char* popup) {
        GameObject* o = h.Find(base + popup);
        return o && o->ActiveSelf();
    };
    if (!h.Until([&] { return shown("TutorialPopup"); }, 3)) return false;
    h.Seconds(0.4f);  // let the opening animation finish, as a player would
    if (!h.Tap(base + "TutorialPopup/Window/PlayButton")) return false;
    if (!h.Until([&] { return !shown("TutorialPopup"); }, 3)) return false;
    for (int i = 0; i < 5; ++i) {
        if (!h.Tap("Canvas/Lantern" + std::to_string(i))) return false;
        h.Seconds(0.2f);
    }
    if (!h.Until([&] { return shown("WinPopup"); }, 3)) return false;
    h.Seconds(0.4f);
    h.Snapshot("won");
    if (!h.Tap(base + "WinPopup/Window/ContinueButton")) return false;
    // Going on lists the scene's rewards; closing that list leaves the scene.
    if (!h.Until([&] { return shown("LootPopup"); }, 3)) return false;
    h.Seconds(0.4f);
    h.Snapshot("loot");
    if (!h.Tap(base + "LootPopup/Window/ContinueButton")) return false;
    return h.Until([&] { return shown("Loading"); }, 3);
}

}  // namespace Rovanter
