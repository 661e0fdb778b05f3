/*
 * Builds a scene around the real inventory screen, fed with four made-up items and drawn pictures,
 * so it needs no scenario or image files. RegisterInventoryPreviewScene hands Build to the world
 * under the preview's name. Once the scene is loaded, OpenInventoryPreview finds the screen's
 * displayer and brings it to the requested view.
 */
#include "app/inventory_preview_scene.h"

#include <cmath>

#include "engine/ui/factory.h"
#include "inventory/category_controller.h"
#include "inventory/initialize_inventory.h"
#include "inventory/inventory_screen.h"
#include "ui/orientation_controller.h"

namespace Rovanter {
namespace {
using namespace Engine;
using namespace Orvik::Inventory;

// Draws a 200 by 150 card with a 10 pixel frame and a disc around (100, 75). `corners` sets the
// disc's radius in steps of 20 pixels: 2 gives 40, 3 gives 60.
SpritePtr Picture(Color color, int corners) {
    auto t = std::make_shared<Texture>(200, 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x) {
            const bool frame = x < 10 || y < 10 || x >= 190 || y >= 140;
            const float d = std::hypot(static_cast<float>(x - 100), static_cast<float>(y - 75));
            t->SetPixel(x, y, frame ? Color::Rgba8(250, 236, 200) : (d < 20.0f * static_cast<float>(corners) ? color : Color::Rgba8(60, 90, 110)));
        }
    return Sprite::FromTexture(t);
}

// Built the way start-up builds it: from the loot of a scenario's scenes.
std::shared_ptr<Inventory> PreviewInventory() {
    // One stage with one scene is enough to hold the loot list. `loot` refers into these vectors,
    // so no stage or scene may be added while it is in use.
    Rovanter::Scenario scenario;
    scenario.stages.emplace_back();
    scenario.stages[0].scenes.emplace_back();
    auto& loot = scenario.stages[0].scenes[0].lootList;
    auto add = [&](const char* name, const char* category, const char* description, bool owned) {
        Rovanter::Loot l;
        l.name = name;
        l.category = category;
        l.description = description;
        l.isAvailableAtStart = owned;
        loot.push_back(l);
    };
    add("Boussole du capitaine", "Trésors", "Une vieille boussole en laiton. Elle indique toujours le prochain lieu à visiter.", true);
    add("Pièce d'or", "Trésors", "Frappée à Genève en 1721, trouvée sous un pavé du port.", true);
    // The one item not available at the start, so the preview data also covers loot the player
    // does not have yet.
    add("Perle noire", "Trésors", "Pas encore trouvée.", false);
    add("Clé rouillée", "Objets", "Elle ouvre peut-être la porte de la vieille tour.", true);
    const Color colors[] = {Color::Rgba8(58, 110, 140), Color::Rgba8(240, 190, 60), Color::Rgba8(30, 30, 40), Color::Rgba8(196, 92, 48)};
    int next = 0;
    auto inventory = std::make_shared<Inventory>();
    // The callback gives successive calls the next colour and starts again after the fourth. It
    // captures locals by reference, so it must not be called once this function has returned.
    InitializeInventory(*inventory, scenario, Picture(Color::Rgba8(242, 153, 74), 3), [&](const Rovanter::Loot&) {
        return Picture(colors[next++ % 4], 2)->texture;
    });
    return inventory;
}

// Orientation comes from the world's screen at build time, so it has to be set before the scene is
// built.
void Build(Engine::Scene& scene) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    OrientScene(canvas, scene.GetWorld().screen.orientation);
    UI::AddImage(UI::CreateFill(canvas.GetGameObject(), "Background"), Color::Rgba8(34, 52, 88));
    BuildInventoryScreen(canvas.GetGameObject(), PreviewInventory(), {"Inventaire", "Retour"});
}
}  // namespace

void RegisterInventoryPreviewScene(World& world) {
    world.RegisterScene({kInventoryPreviewSceneName, "Scenes/InventoryPreview.scene", Build});
}

// Works only while a scene with an InventoryDisplayer is loaded. The inventory is shown before the
// view's name is examined, so an unknown name returns false but leaves the list open.
bool OpenInventoryPreview(World& world, std::string_view view) {
    auto* displayer = world.FindObjectOfType<InventoryDisplayer>(true);
    if (displayer == nullptr) return false;
    displayer->ShowInventory();
    if (view == "list") {
        auto rows = world.FindObjectsOfType<CategoryController>();
        // Unfolds the first category found. With no rows the answer is still true, as the list
        // itself is showing.
        if (!rows.empty()) rows.front()->OnFoldoutClicked();
        return true;
    }
    if (view == "item") {
        if (!displayer->inventory) return false;
        // The key must match the category spelled in PreviewInventory, accent included; renaming
        // it there makes this view return false.
        auto infos = displayer->inventory->ListOfItemInfos["Trésors"];
        if (!infos || infos->ListOfItems.empty()) return false;
        displayer->ShowItemDetails(infos->ListOfItems.front());
        return true;
    }
    return false;
}

}  // namespace Rovanter
