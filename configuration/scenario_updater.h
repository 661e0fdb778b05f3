// The scene configurator: when the scenario flow has loaded a scene it calls LaunchScene with
// the scene's record. The configurator applies the history items (UI elements bound to asset
// keys), runs the configuration step of the scene's type from the dispatch table, applies the
// allowed attempts and initialises the game a second time.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "content/scenario.h"
#include "content/scene.h"
#include "content/scene_clips.h"
#include "content/scene_singleton.h"
#include "engine/core/component.h"
#include "engine/core/log.h"
#include "minigames/framework/mini_game.h"

namespace Rovanter {

class GameRegistry;
class ScenarioDataBase;

// One per scene (it does not survive scene loads): the scenario flow reaches it through Instance().
class ScenarioUpdater : public Engine::Cloneable<ScenarioUpdater, SceneSingleton<ScenarioUpdater>> {
public:
    static constexpr std::string_view memoryCardNameRegexPattern = R"(^(#card-)\d+$)";
    static constexpr std::string_view anchorRegexPattern = R"(^\[\d+\.\d+\,\d+\.\d+\]$)";
    static constexpr std::string_view errorsGameChoiceEntryRegexPattern = R"(^#(success|fail)-anchor-\d+$)";
    static constexpr std::string_view itemAnchorRegexPattern = R"(^#item-(\d+|target)-anchor$)";
    static constexpr std::string_view itemRegexPattern = R"(^#item-(\d+|target)$)";
    static constexpr std::string_view MusicNoteRegexPattern = R"(^#note-\d+$)";
    static constexpr std::string_view quizAnswerRegexPattern = R"(^#answer\d+$)";
    static constexpr std::string_view comicPageRegexPattern = R"(^comic-\d+$)";
    static constexpr std::string_view comicTextRegexPattern = R"(^text-\d+$)";
    static constexpr std::string_view errorsGameGoodChoiceEntryPrefix = "#success";
    static constexpr std::string_view errorsGameWrongChoiceEntryPrefix = "#fail";
    static constexpr std::string_view slidingPuzzleSpriteFieldKey = "#puzzle";

    struct HistoryItem {
        std::string key;
        Engine::Ref<Engine::Component> component;  // an image, a text or a button
        int buttonSelectionStateInteger = 0;       // images: 0 own sprite, 1 highlighted, 2 pressed, 3 disabled
    };

    std::vector<HistoryItem> items;
    Engine::Ref<Orvik::MiniGames::MiniGame> game;
    // Where the configuration steps come from: the games of the build (AllGames()), handed over
    // by whoever builds the scene; none leaves only the types that configure nothing.
    const GameRegistry* games = nullptr;

    void LaunchScene(const Scene& sceneData, const Scenario& scenarioData);
    // The value of the current scene's first "Text" asset with that key (any language).
    std::optional<std::string> GetTextFromKey(std::string_view key) const;

    // The clip of one of the scene's audio assets, decoded once while the scene is played and
    // released when it is left; none before LaunchScene.
    Engine::AudioClipPtr Clip(const Asset& asset, Engine::AudioClip::LoadMode mode = Engine::AudioClip::LoadMode::Streamed);

    Scene& SceneData() { return sceneData_; }
    const Scenario& ScenarioData() const { return scenarioData_; }

    // The wrong-kind rule: the game as G, or a warning naming `kind` and none.
    template <class G>
    G* GameAs(std::string_view kind) {
        auto* g = dynamic_cast<G*>(game.Get());
        if (g == nullptr)
            Engine::Log::Warning("[ScenarioUpdater] assigned game is not of type \"" + std::string(kind) +
                                 "\". Can not update game from JSon data.");
        return g;
    }

    // Refuses the scene being configured: its record cannot give a game a player can win
    // (nothing to win, a layout no move solves, a value the game cannot go on without). Logs an
    // Error naming the step, the scene and `why`; the game never starts, and the scenario flow
    // tells the player and passes the scene as it passes one of a type it cannot play. The step
    // returns after the call; the first reason given is the one kept.
    void RefuseScene(std::string_view why);
    bool Refused() const { return refusal_.has_value(); }
    // Why the scene was refused; none while it is not.
    const std::optional<std::string>& Refusal() const { return refusal_; }

    // A configuration step fills the game from the updater's scene record.
    using Step = std::function<void(ScenarioUpdater&)>;
    // The step for a scene type (exact, case-sensitive), or none when that type configures nothing.
    static const Step* FindStep(const GameRegistry* games, std::string_view sceneType);

  protected:
    void OnDestroy() override;

  private:
    void UpdateItem(HistoryItem& item, Asset& asset);
    void UpdateImageAsset(HistoryItem& item, Asset& asset);

    Scene sceneData_;
    Scenario scenarioData_;
    std::optional<std::string> refusal_;
    // The clips are kept by the running scenario's content, or by the world without a scenario
    // database (previews, tests). Looked up at each use: the database may go before this scene.
    SceneClips* ClipStore() const;
    Engine::Ref<ScenarioDataBase> clipsDataBase_;
    bool clipsEntered_ = false, clipsInDataBase_ = false;
    SceneClips::Ticket clipsTicket_ = 0;
};

}  // namespace Rovanter
