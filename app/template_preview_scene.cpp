/*
 * Shows the scene template and its popups around one game, without a scenario. Registration stores
 * a builder that makes the game's scene when it is loaded, turns it to the current orientation and
 * gives the loot popup sample content. The popup functions then find the loaded template through
 * the world and work on its popups by short names such as "win" or "loot". Opening only starts the
 * display, and PreviewPopupShown tells when it is complete.
 */
#include "app/template_preview_scene.h"

#include <array>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "inventory/inventory_item.h"
#include "minigames/framework/scene_template.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
namespace {
using namespace Engine;

// A picture made in code for a preview item: a coloured medallion.
SpritePtr Medallion(Color color) {
    auto t = std::make_shared<Texture>(160, 160);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            // Distance from the middle of the pixel to the centre of the picture at (80, 80); the
            // half pixel keeps the disc symmetric.
            const float d = std::hypot(static_cast<float>(x) + 0.5f - 80, static_cast<float>(y) + 0.5f - 80);
            // Edges drawn with their coverage, so the medallion stays round when scaled.
            const float inner = Mathf::Clamp01(56.5f - d), outer = Mathf::Clamp01(76.5f - d);
            // From a distance of 76.5 outwards nothing is drawn, which leaves the corners as the
            // new texture had them.
            if (outer <= 0) continue;
            const Color rim = Color::Rgba8(250, 236, 200);
            // Up to 55.5 from the centre the item's colour is pure, and from 56.5 only the rim
            // shows. At 56, inner is 0.5 and the two are mixed half and half.
            Color c{Mathf::Lerp(rim.r, color.r, inner), Mathf::Lerp(rim.g, color.g, inner), Mathf::Lerp(rim.b, color.b, inner), 1};
            // The outer edge fades through alpha alone: at a distance of 76 the rim colour is kept
            // and half opaque.
            c.a = outer;
            t->SetPixel(x, y, c);
        }
    return Sprite::FromTexture(t);
}

// Makes new items and pictures at each call, so each build of the preview scene has its own.
std::vector<Orvik::Inventory::InventoryItemPtr> PreviewItems() {
    return {Orvik::Inventory::InventoryItem::CreateInstance("Boussole du capitaine", "Trésors", Medallion(Color::Rgba8(58, 110, 140)), 1,
                                                            "Une vieille boussole en laiton. Elle indique toujours le prochain lieu à visiter."),
            Orvik::Inventory::InventoryItem::CreateInstance("Clé rouillée", "Objets", Medallion(Color::Rgba8(196, 92, 48)), 1,
                                                            "Elle ouvre peut-être la porte de la vieille tour.")};
}
}  // namespace

// Fails with a logged error, registering nothing, when the registry has no such game or the game
// has no build function.
bool RegisterTemplatePreviewScene(World& world, const GameRegistry& games) {
    const GameDescriptor* game = games.Find(kTemplatePreviewGameType);
    if (game == nullptr || !game->build) {
        Log::Error("[TemplatePreview] no game of type " + std::string(kTemplatePreviewGameType) + " to show the template around");
        return false;
    }
    // The build function is copied into the closure, so loading the scene later does not go back
    // to the registry. The orientation is read inside it for the same reason: it is the one at
    // loading that counts, not the one at registration.
    world.RegisterScene({kTemplatePreviewSceneName, "Scenes/TemplatePreview.scene", [build = game->build](Engine::Scene& scene) {
                             // The preview plays the way the phone is held when it opens.
                             const ScreenOrientation orientation = scene.GetWorld().screen.orientation;
                             build(scene, {std::string(kTemplatePreviewGameType), IsLandscape(orientation)});
                             // Only the first root object that carries a canvas is oriented, hence
                             // the break.
                             for (const auto& root : scene.Roots())
                                 if (auto* canvas = root->GetComponent<Canvas>()) {
                                     OrientScene(*canvas, orientation);
                                     break;
                                 }
                             // What the loot popup lists when the preview opens it: coins and two finds.
                             for (const auto& root : scene.Roots())
                                 if (auto* loot = root->GetComponentInChildren<Orvik::Popups::LootDisplayer>(true)) {
                                     // Only the data is set here; OpenPreviewPopup calls
                                     // InitializeContent on the popup before showing it.
                                     loot->coins = 15;
                                     loot->reward->ListOfItems = PreviewItems();
                                 }
                         }});
    return true;
}

namespace {
// The preview's popup of that name, or none (no template loaded, or an unknown name).
Orvik::Popups::Popup* PreviewPopup(World& world, std::string_view popup) {
    const Orvik::MiniGames::SceneTemplateRefs* refs = Orvik::MiniGames::FindSceneTemplate(world);
    if (refs == nullptr) return nullptr;
    // OpenPreviewPopup has the same table. A popup added or renamed in one must be changed in the
    // other, or it could be opened but never be reported as shown.
    const std::pair<std::string_view, Ref<Orvik::Popups::Popup>> popups[] = {{"tutorial", refs->tutorialPopup},
                                                                            {"win", refs->winPopup},
                                                                            {"lose", refs->losePopup},
                                                                            {"loot", refs->lootPopup},
                                                                            {"pass", refs->passPopup}};
    for (const auto& [key, p] : popups)
        if (key == popup) return p.Get();
    return nullptr;
}
}  // namespace

// An active popup that has an animator counts only once the animator is in its "Shown" state, so
// the answer is still false while it is opening. Without an animator, being active is enough.
bool PreviewPopupShown(World& world, std::string_view popup) {
    Orvik::Popups::Popup* p = PreviewPopup(world, popup);
    if (p == nullptr || !p->GetGameObject().ActiveInHierarchy()) return false;
    const auto* animator = p->GetComponent<Engine::Animator>();
    return animator == nullptr || animator->IsInState("Shown");
}

// True means the popup was found and told to display, not that it is fully visible yet. No
// template, an unknown name or an empty reference gives false, before any popup has been touched.
bool OpenPreviewPopup(World& world, std::string_view popup) {
    const Orvik::MiniGames::SceneTemplateRefs* refs = Orvik::MiniGames::FindSceneTemplate(world);
    if (refs == nullptr) return false;
    const std::pair<std::string_view, Ref<Orvik::Popups::Popup>> popups[] = {{"tutorial", refs->tutorialPopup},
                                                                            {"win", refs->winPopup},
                                                                            {"lose", refs->losePopup},
                                                                            {"loot", refs->lootPopup},
                                                                            {"pass", refs->passPopup}};
    for (const auto& [key, p] : popups) {
        if (key != popup) continue;
        if (!p) return false;
        // The tutorial is put away before another popup opens, so the two are not up together.
        // Other popups that are already open are left as they are.
        if (key != "tutorial")
            if (auto* tuto = refs->tutorialPopup.Get()) tuto->HidePopup();
        // The loot content is filled in before the popup is displayed, so it opens with its coins
        // and items in place. Popups without a LootDisplayer skip this.
        if (auto* loot = p->GetComponent<Orvik::Popups::LootDisplayer>()) loot->InitializeContent();
        p->DisplayPopup();
        return true;
    }
    return false;
}

}  // namespace Rovanter
