/*
 * Builds the stage map scene in code and runs it. The component lists the stages of the shared
 * stage map as numbered buttons, opening the next locked stage when those before it are solved. A
 * tap goes through Enter, which marks the stage as visited, writes its entry scene into the
 * running scenario's map scene and raises the success event. The stage map and the database are
 * looked up again from the world's scenario services at each use, so the component holds only its
 * widgets and the solved flags. The solver at the end plays the map by tapping the next stage.
 */
#include "app/stage_map_scene.h"

#include <string>

#include "app/scenario_services.h"
#include "engine/ui/factory.h"
#include "progress/scenario_events.h"
#include "ui/orientation_controller.h"
#include "narrative/localisation/language_choice.h"
#include "narrative/localisation/interface_label.h"

namespace Rovanter {
namespace {
using namespace Engine;

// Pairs each status with an interface text key and a French built-in text. The lookup happens at
// each call, so a Refresh after a language change picks up the new words.
std::string StatusText(World& world, StageStatus status) {
    auto tr = [&](std::string_view key, std::string_view builtIn) { return Orvik::Utility::InterfaceText(world, key, builtIn); };
    switch (status) {
        case StageStatus::Locked: return tr("stage-locked", "verrouillée");
        case StageStatus::NotSolved: return tr("stage-to-do", "à faire");
        case StageStatus::NextToSolve: return tr("stage-next", "prochaine étape");
        case StageStatus::Solved: return tr("stage-solved", "réussie");
        case StageStatus::CurrentlyVisitedNotSolvedYet: return tr("stage-in-progress", "en cours");
        case StageStatus::CurrentlyVisitesAlreadySolved: return tr("stage-revisited", "revisitée");
        case StageStatus::InRange: return tr("stage-in-range", "à portée");
    }
    return "";
}

// A solved stage that is being visited again still counts as solved: it keeps its green button and
// does not hold back the stages after it.
bool Solved(StageStatus status) {
    return status == StageStatus::Solved || status == StageStatus::CurrentlyVisitesAlreadySolved;
}

void Build(Engine::Scene& scene) {
    Canvas& canvas = UI::CreateCanvas(scene, "Canvas");
    GameObject& root = canvas.GetGameObject();
    OrientScene(canvas, ScreenOrientation::Portrait);
    UI::AddImage(UI::CreateFill(root, "Background"), Color::Rgba8(226, 236, 220));
    RectTransform& title = UI::CreateRect(root, "Title", {0.5f, 1}, {0, -130}, {1400, 140});
    Orvik::Utility::FollowInterfaceText(UI::AddText(title, "", 80, TextAnchor::MiddleCenter, Color::Rgba8(40, 60, 40)), "map-stages-title", "Les étapes");
    RectTransform& caption = UI::CreateRect(root, "Caption", {0.5f, 1}, {0, -300}, {1350, 180});
    Text& captionText = UI::AddText(caption, "", 48, TextAnchor::MiddleCenter, Color::Rgba8(60, 60, 60));
    RectTransform& list = UI::CreateRect(root, "Stages", {0.5f, 1}, {0, -1100}, {1300, 1400});
    // Refresh does nothing without a list and skips the caption without a text, so both references
    // are handed over as the component is added.
    root.AddComponentWith<BuiltInStageMap>([&](BuiltInStageMap& map) {
        map.list = list;
        map.caption = captionText;
    });
}

}  // namespace

void BuiltInStageMap::OnCreate() {
    MiniGame::OnCreate();
    Engine::Ref<BuiltInStageMap> self(this);
    // The callback holds a Ref rather than a bare pointer, so a language change arriving once the
    // map is gone is ignored. It also waits for the list, without which there is nothing to redo.
    language_.Start(GetWorld(), [self] {
        if (self && self->list) self->Refresh();
    });
}

void BuiltInStageMap::OnStart() {
    MiniGame::OnStart();
    Refresh();
}

void BuiltInStageMap::OnDestroy() {
    language_.Stop();
    MiniGame::OnDestroy();
}

// Rebuilds the whole list instead of updating it, so it may be called again at any time. Without
// services or stages it stops after clearing the buttons and setting the caption.
void BuiltInStageMap::Refresh() {
    RectTransform* area = list.Get();
    if (area == nullptr) return;
    // The old buttons go at once, because the new ones are made under the same parent with the
    // same names, Stage1, Stage2 and so on.
    for (auto& button : buttons_)
        if (button) GetWorld().DestroyImmediate(&button->GetGameObject());
    buttons_.clear();
    solved_.clear();
    auto* services = GetWorld().GetService<App::ScenarioServices>();
    ScenarioDataBase* db = services ? services->Database() : nullptr;
    if (Text* text = caption.Get()) {
        const Scene* map = db ? db->CurrentScene() : nullptr;
        text->text = map && map->nextMapText ? *map->nextMapText : std::string();
    }
    if (!services || !services->stageMap || !services->stageMap->Stages) return;
    auto& stages = *services->stageMap->Stages;
    // In an ordered scenario the first stage not solved opens once those before it are.
    bool earlierSolved = true;
    allSolved_ = true;
    // A missing entry still gets a button, so numbers and indexes stay aligned with the stage
    // list. It reads "?", cannot be pressed and counts as unsolved, which keeps later locked
    // stages closed.
    for (std::size_t i = 0; i < stages.size(); ++i) {
        const auto& stage = stages[i];
        const bool solved = stage && Solved(stage->Status);
        // Statuses Solved, Locked, Locked: the second stage is reached with earlierSolved still
        // true and is made the next to solve. It is not solved itself, so earlierSolved turns
        // false and the third stays locked. This must come before open is computed, which reads
        // the status again.
        if (stage && stage->Status == StageStatus::Locked && earlierSolved) services->stageMap->SetAsNextStageToSolve(*stage);
        const bool open = stage && stage->Status != StageStatus::Locked;
        const std::string label = std::to_string(i + 1) + ". " + (stage ? stage->Name : std::string("?")) + " — " +
                                  (stage ? StatusText(GetWorld(), stage->Status) : std::string());
        // Buttons are 200 apart and 170 high, leaving gaps of 30: the first sits at -90, the
        // second at -290, the third at -490.
        Button& button = UI::CreateButton(area->GetGameObject(), "Stage" + std::to_string(i + 1), label, {0.5f, 1},
                                          {0, -90.0f - 200.0f * static_cast<float>(i)}, {1250, 170},
                                          solved ? Color::Rgba8(120, 170, 120)
                                                 : open ? Color::Rgba8(60, 130, 200) : Color::Rgba8(160, 160, 160));
        button.interactable = open;
        // The listener keeps the index, not the stage, and Enter checks the index and the status
        // again when the tap comes.
        button.onClick.AddListener([this, i] { Enter(i); });
        buttons_.emplace_back(button);
        solved_.push_back(solved);
        earlierSolved = earlierSolved && solved;
        allSolved_ = allSolved_ && solved;
    }
    if (allSolved_)
        if (Text* text = caption.Get()) text->text = Orvik::Utility::InterfaceText(GetWorld(), "map-all-solved", "Bravo, toutes les étapes sont réussies !");
}

// All the checks come first, so a refusal changes neither the stage map nor the database.
bool BuiltInStageMap::Enter(std::size_t index) {
    auto* services = GetWorld().GetService<App::ScenarioServices>();
    ScenarioDataBase* db = services ? services->Database() : nullptr;
    if (!db || !services->stageMap || !services->stageMap->Stages || index >= services->stageMap->Stages->size()) return false;
    const auto& stage = (*services->stageMap->Stages)[index];
    if (!stage || stage->Status == StageStatus::Locked) return false;
    services->stageMap->GoToStage(*stage);
    // The success key has to be in place before success is reported below, since the flow follows
    // it to the stage's entry scene.
    db->Running().mapScene.successSceneKey = stage->SceneToLoad;
    WinGame();
    ScenarioEvents::Of(GetWorld()).OnSceneSucceeded.Raise();
    return true;
}

// Relies on Refresh adding to buttons_ and solved_ together, so one index serves both. A stage in
// progress but not yet solved qualifies too: for solved, in progress, locked, the second button is
// returned.
Button* BuiltInStageMap::NextStageButton() const {
    for (std::size_t i = 0; i < buttons_.size(); ++i)
        if (buttons_[i] && buttons_[i]->interactable && !solved_[i]) return buttons_[i].Get();
    return nullptr;
}

void RegisterStageMapScene(Engine::World& world) {
    world.RegisterScene({std::string(kStageMapSceneName), std::string(App::kStageMapScenePath), Build});
}

// Also gives up when no map turns up within the limit. The snapshot is taken before the tap, while
// the list is still on screen.
bool SolveStageMap(Engine::Harness& h) {
    BuiltInStageMap* map = nullptr;
    if (!h.Until([&] { return (map = h.world().FindObjectOfType<BuiltInStageMap>()) != nullptr; }, 2)) return false;
    h.Frames(2);  // its list is made when it starts
    Button* next = map->NextStageButton();
    if (next == nullptr) return false;
    h.Snapshot("map");
    return h.Tap(next->GetGameObject());
}

}  // namespace Rovanter
