// The stage map the flow shows between stages until the real map views come: the scenario's
// stages in order with their statuses, the text the left scene gave for the way on, and a
// button on each stage the player may enter. Entering writes the stage's entry scene into the
// map scene's success key and reports success, as the map does; the flow then loads it.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "engine/app/harness.h"
#include "engine/core/world.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "minigames/framework/mini_game.h"
#include "narrative/localisation/interface_language_listener.h"

namespace Rovanter {

inline constexpr std::string_view kStageMapSceneName = "StageMap";

class BuiltInStageMap : public Engine::Cloneable<BuiltInStageMap, Orvik::MiniGames::MiniGame> {
  public:
    Engine::Ref<Engine::RectTransform> list;
    Engine::Ref<Engine::Text> caption;

    // Fills the list from the world's stage map (called when the scene starts).
    void Refresh();
    // Enters the stage at this index of the list; false when it may not be entered.
    bool Enter(std::size_t index);
    // The button of the first stage the player may enter and has not solved; none when every
    // stage is solved.
    Engine::Button* NextStageButton() const;
    bool AllSolved() const { return allSolved_; }

  protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

  private:
    // The statuses and the closing caption are put again in a language chosen on the map.
    Orvik::Utility::InterfaceLanguageListener language_;
    std::vector<Engine::Ref<Engine::Button>> buttons_;
    std::vector<bool> solved_;
    bool allSolved_ = false;
};

// Registers the map's engine scene under its path (app/scenario_services.h).
void RegisterStageMapScene(Engine::World& world);
// The map's rehearsal solver: taps the next stage to enter; false when there is none.
bool SolveStageMap(Engine::Harness& h);

}  // namespace Rovanter
