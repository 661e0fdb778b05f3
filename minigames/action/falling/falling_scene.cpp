/*
 * Builds the playable scene: background, score box, drop points, item templates, basket and
 * border, with the parts the game needs handed to FallingGame as references. The item templates
 * stay inactive and serve as sources that the game clones while playing. A look component on each
 * item reacts to its caught and missed events with a short routine that ends by destroying the
 * item. The scene also fills in its own items, levels and score limits, which SetContent can
 * replace, and starts the delay clock from the game's start event.
 */
#include "engine/core/layers.h"
#include "engine/core/world.h"
#include "engine/render/shapes.h"
#include "engine/ui/factory.h"
#include "minigames/action/falling/falling_game.h"
#include "minigames/framework/count_box.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter::Falling {
namespace {
using namespace Engine;

// What a caught or missed item looks like: caught, its picture gives way to the tick (or the
// cross) that pops up and fades; missed, it is gone. Listeners are per copy, added when enabled.
class FallingItemLook : public Cloneable<FallingItemLook> {
protected:
    void OnEnable() override {
        auto* item = GetGameObject().GetComponent<FallingItem>();
        // Drop clears isTemplate before it activates a copy, so copies pass this test and listen
        // while templates do not.
        if (item == nullptr || item->isTemplate) return;
        collect_ = item->onCollectEvent.AddListener([this] { StartRoutine(Caught()); });
        miss_ = item->onCollisionEvent.AddListener([this] { StartRoutine(Gone()); });
    }
    void OnDisable() override {
        if (auto* item = GetGameObject().GetComponent<FallingItem>()) {
            item->onCollectEvent.RemoveListener(collect_);
            item->onCollisionEvent.RemoveListener(miss_);
        }
    }

private:
    Routine Caught() {
        auto* item = GetGameObject().GetComponent<FallingItem>();
        Image* click = item ? item->clickImage.Get() : nullptr;
        if (click != nullptr) {
            click->GetGameObject().SetActive(true);
            // The mark is a child of the item and would lean with it; turning it back by the same
            // angle keeps it upright, 30 and -30 adding up to 0.
            if (auto* r = click->rectTransform()) r->localRotationZ = -GetGameObject().GetComponent<RectTransform>()->localRotationZ;
        }
        for (float t = 0; t < 0.45f; t += Time().deltaTime) {
            const float k = t / 0.45f;
            // The picture is gone at k = 0.4, after 0.18 s, while the mark lasts the full 0.45 s:
            // halfway, its alpha is 0.75 and its scale 1.0.
            if (item && item->image) item->image->color.a = 1 - std::min(1.0f, k * 2.5f);
            if (click != nullptr) {
                click->color.a = 1 - k * k;
                if (auto* r = click->rectTransform()) r->localScale = {0.6f + 0.8f * k, 0.6f + 0.8f * k, 1};
            }
            co_await NextFrame{};
        }
        if (item) item->DestroyItem();
    }
    Routine Gone() {
        // The wait moves the destruction out of the trigger callback that raised the event.
        co_await NextFrame{};
        if (auto* item = GetGameObject().GetComponent<FallingItem>()) item->DestroyItem();
    }
    ListenerId collect_ = 0, miss_ = 0;
};

FallingItem& BuildItem(GameObject& parent, std::string name) {
    RectTransform& rect = UI::CreateRect(parent, std::move(name), {0.5f, 0.5f}, {-10000, -10000}, {160, 160});
    GameObject& o = rect.GetGameObject();
    Image& image = UI::AddImage(rect, Color::White(), Shapes::Disc(160));
    image.preserveAspect = true;
    image.raycastTarget = false;
    auto& body = o.AddComponent<Rigidbody2D>();
    // Gravity would add to the velocity FallingItem sets each frame, and the fall would no longer
    // be steady.
    body.SetGravityScale(0);
    // Keeps physics from changing the tilt that Initialize gives.
    body.SetFreezeRotation(true);
    auto& collider = o.AddComponent<Collider2D>();
    collider.isTrigger = true;
    RectTransform& clickRect = UI::CreateRect(o, "Click", {0.5f, 0.5f}, {0, 0}, {150, 150});
    Image& click = UI::AddImage(clickRect, Color::White(), Shapes::Disc(150, 24));
    click.preserveAspect = true;
    click.raycastTarget = false;
    clickRect.GetGameObject().SetActive(false);
    auto& item = o.AddComponent<FallingItem>();
    item.objectRigidBody = body;
    item.image = image;
    item.rectTransform = rect;
    item.boxCollider = collider;
    item.clickImage = click;
    o.AddComponent<FallingItemLook>();
    o.SetActive(false);
    return item;
}

// Paces for the scene's difficulty numbers 1, 2 and 3: each starts faster and speeds up sooner.
std::vector<DifficultyLevel> EditorLevels() {
    // Fields in order: level, percent cut from the delays, drops per step, longest and shortest
    // delay, delay floor, speed-up percent. In the third row, four drops cut 1.1 to 0.968 and 0.7
    // to 0.616 and raise the speed factor to 1.18.
    return {{1, 8, 6, 1.7f, 1.1f, 0.5f, 10}, {2, 10, 5, 1.4f, 0.9f, 0.42f, 14}, {3, 12, 4, 1.1f, 0.7f, 0.35f, 18}};
}
}  // namespace

void BuildScene(Engine::Scene& scene, const GameSceneOptions& options) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas", options.landscape ? Canvas::kLandscape : Canvas::kPortrait);
    GameObject& root = canvas.GetGameObject();
    UI::AddImage(UI::CreateFill(root, "Sky"), Color::Rgba8(120, 182, 222));
    RectTransform& meadow = UI::CreateRect(root, "Meadow", {0.5f, 0}, {0, 170}, {0, 340});
    meadow.anchorMin = {0, 0};
    meadow.anchorMax = {1, 0};
    UI::AddImage(meadow, Color::Rgba8(96, 160, 84)).raycastTarget = false;
    auto& game = root.AddComponent<FallingGame>();

    // Clear of the error panel the template puts under the header.
    game.scoreText = Orvik::MiniGames::CountBox(root, "Score", {0, 1}, {250, -440}, "Score",
                                                {Color::Rgba8(20, 40, 60, 190), Color::Rgba8(255, 220, 140), Color::Rgba8(250, 246, 236), {420, 150}});

    GameObject& items = UI::CreateFill(root, "Items").GetGameObject();
    game.parentObject = items;
    for (int i = 0; i < 5; ++i) {
        // Five points 280 apart, from x = -560 to 560, centred on the canvas.
        RectTransform& p = UI::CreateRect(root, "DropPoint" + std::to_string(i), {0.5f, 1}, {-560.0f + 280.0f * i, -440}, {10, 10});
        game.pools.emplace_back(p);
    }
    GameObject& templates = root.AddChild("ItemTemplates");
    templates.AddComponent<RectTransform>().Stretch();
    game.fallingItemTemplate = BuildItem(templates, "FallingItemTemplate");

    // The basket: a trigger zone the finger moves. It has no body of its own, so it is placed
    // where the finger puts it at once instead of travelling there through a step.
    RectTransform& basket = UI::CreateRect(root, "Collector", {0.5f, 0}, {0, 250}, {340, 190});
    UI::Rounded(UI::AddImage(basket, Color::Rgba8(168, 108, 58)), 50);
    // The rim is wider than the basket, 380 against 340, but has no collider, so touching the rim
    // alone is not a catch.
    RectTransform& rim = UI::CreateRect(basket.GetGameObject(), "Rim", {0.5f, 1}, {0, -16}, {380, 40});
    UI::Rounded(UI::AddImage(rim, Color::Rgba8(120, 72, 36)), 20).raycastTarget = false;
    auto& basketZone = basket.GetGameObject().AddComponent<Collider2D>();
    basketZone.isTrigger = true;
    auto& mover = basket.GetGameObject().AddComponent<Collector>();
    game.collector = basketZone;
    game.collectorMover = mover;

    // At 6000 wide the zone reaches far past the outer drop points, 560 to either side, so an item
    // falling straight down from one of them meets it.
    RectTransform& floor = UI::CreateRect(root, "Border", {0.5f, 0}, {0, -260}, {6000, 300});
    floor.GetGameObject().AddComponent<Collider2D>().isTrigger = true;
    game.border = floor.GetGameObject().GetComponent<Collider2D>();

    // The scene's own items, played when no scene record fills the game (previews, benchmarks).
    const Color looks[] = {Color::Rgba8(240, 150, 40), Color::Rgba8(60, 60, 70), Color::Rgba8(230, 70, 90)};
    const ItemType kinds[] = {ItemType::COLLECTIBLE, ItemType::AVOID, ItemType::LIFE};
    for (int i = 0; i < 3; ++i) {
        FallingItem& item = BuildItem(templates, "EditorItem" + std::to_string(i));
        item.image->color = looks[i];
        // Ten catches at 10 each reach the maximum of 100 and five the minimum of 50; the value
        // has no effect for the other two kinds. Only the first item is given a tilt.
        item.InitBase({Shapes::Disc(150), kinds[i], {0, -380}, 10, i == 0}, Shapes::Disc(150, 24));
        (i == 0 ? game.itemsToCollect : i == 1 ? game.itemsToAvoid : game.itemsWhichGiveLife).emplace_back(&item);
    }
    game.Levels = EditorLevels();
    // The last row is the default until SetContent picks another; InitGameBase does not override
    // it, since IsUniqueScene is left false here.
    game.currentLevel = game.Levels.back();
    game.minScore = 50;
    game.maxScore = 100;
    game.onGameStartEvent.AddConfiguredListener([g = Ref<FallingGame>(game)] {
        if (g) g->ResetStartTime();
    });

    auto parts = Orvik::MiniGames::BuildSceneTemplate(root, game, {std::string(kTutorialText), std::string(kTutorialTextKey), options.landscape});
    parts.popups->tutoPopup->mustBeDisplayedOnAwake = true;
    parts.timer->delay = 60;
    game.canHaveError = true;
    game.maximumErrors = 3;
}

}  // namespace Rovanter::Falling
