/*
 * Copies a scenario's assets into the fields of the DragnDropRushController, then calls its Init,
 * which hands them on to the target and the gauge. Values are matched by asset type and key, and
 * one that does not parse or is out of range is logged. Pictures follow in a second step, set
 * directly on the images.
 */
#include "configuration/parsing.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "configuration/scenario_updater.h"
#include "minigames/action/drag_n_drop_rush/drag_n_drop_rush_game.h"

namespace Rovanter::DragnDropRush {

void Configure(ScenarioUpdater& updater) {
    Engine::Log::Info("DragnDropRush");
    auto* game = updater.GameAs<DragnDropRushController>("DragnDropRush");
    if (game == nullptr) return;
    // Keeps OnStart from calling Init by itself; the call at the end of this function does it with
    // the scenario's values.
    game->TestWithoutJson = false;
    Scene& scene = updater.SceneData();
    // A value that does not read keeps the scene's own and is named: the game still plays.
    auto bad = [&](const Asset& a) {
        Engine::Log::Error("[ScenarioUpdater] scene \"" + scene.key.value_or("") + "\", asset \"" + a.key.value_or("") + "\": \"" +
                           a.value.value_or("") + "\" does not read; the scene's own value is kept");
    };
    // Takes a number at or above low, with no upper limit. With low at 0, "0" is stored while "-1"
    // is reported and the field stays as it was.
    auto number = [&](const Asset& a, float& out, float low) {
        if (auto v = Configuration::ParseFloat(a.value.value_or("")); v && *v >= low) out = *v;
        else bad(a);
    };
    for (const Asset& a : scene.assets) {
        const std::string key = a.key.value_or(""), type = a.type.value_or(""), value = a.value.value_or("");
        if (type == "Anchor" && key == "anchor-targetstartposition") {
            // The position is a fraction of the play area, {0.5, 0.5} being its centre. A value
            // can parse and still mean "no anchor", which is reported too.
            if (auto v = Configuration::ParseAnchor(value); v && !Configuration::IsNoAnchor(*v)) game->TargetRelativePosition = *v;
            else bad(a);
        } else if (type == "Size" && key == "size-target") {
            if (auto v = Configuration::ParseAnchor(value); v && !Configuration::IsNoAnchor(*v) && v->x > 0 && v->y > 0)
                game->TargetRelativeSize = *v;
            else bad(a);
        } else if (type != "Text") {
            // Assets of other types, pictures among them, are passed over in silence, as is a Text
            // key that matches no branch below.
            continue;
        } else if (key == "enum-timerupconsequence") {
            if (value == "Win") game->TimerUpConsequence = DragnDropRushController::TimerUpEffect::Win;
            else if (value == "Loose") game->TimerUpConsequence = DragnDropRushController::TimerUpEffect::Loose;
            else bad(a);
        } else if (key == "float-targetspeed") {
            number(a, game->TargetSpeedFactor, 0);
        } else if (key == "int-GaugeMaxAmount") {
            if (auto v = Configuration::ParseInt(value); v && *v > 0 && *v <= 100000) game->GaugeMaxAmount = *v;
            else bad(a);
        } else if (key == "float-gaugechargeamount") {
            number(a, game->GaugeChargeAmount, 0);
        } else if (key == "float-gaugedecayamount") {
            number(a, game->GaugeDecayAmount, 0);
        } else if (key == "float-gaugedecaytics") {
            // The lower limit is the same 0.05 that Drain applies to its wait.
            number(a, game->GaugeDecayTics, 0.05f);
        } else if (key == "float-gaugestartingamount") {
            number(a, game->GaugeStartingAmount, 0);
        } else if (key == "bool-looseifgaugeempty") {
            if (auto v = Configuration::ParseBool(value)) game->LooseIfGaugeEmpty = *v;
            else bad(a);
        } else if (key == "bool-winifgaugefull") {
            if (auto v = Configuration::ParseBool(value)) game->WinIfGaugeFull = *v;
            else bad(a);
        }
    }
    // The pictures the scenario may give (keys equal), shown in their own colours.
    auto untint = [&](const char* key, Engine::Image* image) {
        Asset* asset = scene.Item(key);
        if (image == nullptr || asset == nullptr || asset->kind != AssetKind::Image) return;
        if (auto sprite = Configuration::ParseSprite(*asset)) {
            image->sprite = sprite;
            image->color = Engine::Color::White();
        }
    };
    untint("image-target", game->TargetController ? game->TargetController->Image.Get() : nullptr);
    untint("image-dragobject", game->DraggableController ? game->DraggableController->image.Get() : nullptr);
    // The background is the Image on the target's parent rectangle, the area it moves in.
    if (game->TargetController && game->TargetController->rectTransform)
        if (auto* area = game->TargetController->rectTransform->ParentRect()) untint("image-background", area->GetComponent<Engine::Image>());
    // Must stay last: Init copies the controller's fields, so a value set after it would not reach
    // the gauge or the target.
    game->Init();
}

}  // namespace Rovanter::DragnDropRush
