// The first scene of the player ("Menu"), built in code: the list of scenarios from the
// settings, each with its picture, title, description (behind the info button), play or
// download button and uninstall button; the loading panel (the bar and the state text) that
// covers the list while a scenario starts; the message popup the database shows its network
// notices in, and the uninstall confirmation.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "app/menu/in_scene_menu.h"
#include "app/menu/scenario_button.h"
#include "content/scenario_database.h"
#include "engine/core/world.h"
#include "engine/platform/settings.h"
#include "engine/ui/text.h"
#include "minigames/framework/scene_template.h"

namespace Rovanter {

inline constexpr const char* kEndScreenPreviewSceneName = "EndScreenPreview";

// What the menu scenes need for the whole run: the player's settings and the template whose
// common assets start-up downloads (it outlives the menu scene, as the database does).
class MenuServices final : public Engine::WorldSystem {
  public:
    explicit MenuServices(Engine::Settings s);
    // It holds data and hooks into no frame; the phase only places it among the systems.
    Engine::SystemPhase Phase() const override { return Engine::SystemPhase::Platform; }
    Engine::Settings settings;
    Orvik::MiniGames::TemplatePrefab templatePrefab;
    static MenuServices* Of(Engine::World& world) { return world.GetSystem<MenuServices>(); }
};

// Installs the settings' platform services (reachability, data folder) and HTTP client when
// the world has none yet, and registers "Menu" and "EndScreenPreview".
void RegisterMenuScenes(Engine::World& world, const Engine::Settings& settings);

// Both cache files of a complete download are there: the scenario plays without a request.
bool IsScenarioCached(const std::filesystem::path& dataFolder, int scenarioId);
// "850 Ko", "12,4 Mo", "1,2 Go" (French units and decimal comma), or in the words given.
struct DownloadSizeWords {
    std::string kilo = "Ko", mega = "Mo", giga = "Go", decimal = ",";
};
std::string FormatDownloadSize(std::uint64_t bytes, const DownloadSizeWords& words = {});

class ScenarioMenuRow : public Engine::Cloneable<ScenarioMenuRow> {
  public:
    Engine::Ref<ScenarioButton> scenario;
    Engine::Ref<Engine::Button> playButton;
    Engine::Ref<Engine::Text> playLabel, status;
    Engine::Ref<Engine::Image> statusChip;
    std::optional<std::uint64_t> downloadBytes;
    void Refresh();
    bool ShowsCached() const { return cached_; }

  private:
    bool cached_ = false;
};

class ScenarioMenu : public Engine::Cloneable<ScenarioMenu> {
  public:
    std::vector<Engine::Ref<ScenarioMenuRow>> rows;
    Engine::Ref<Engine::GameObject> loadPanel;
    Engine::Ref<Engine::Text> loadingTitle;
    Engine::Ref<::InfoPopup> infoPopup;
    Engine::Ref<Engine::Slider> bar;

    // The database a press starts: the recorded one, or a fresh one when an earlier start
    // stopped (a stopped start-up does not resume), configured from the settings.
    ScenarioDataBase* PrepareDatabase();
    void Start(ScenarioMenuRow& row);
    void Refresh();

  protected:
    void OnStart() override { Refresh(); }
};

// Opens a view of the loaded menu for a look or a photograph: "loading" (presses the first
// scenario's button), "info" (its description) or "uninstall" (the confirmation).
bool OpenMenuView(Engine::World& world, std::string_view view);

}  // namespace Rovanter
