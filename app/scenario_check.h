// `rovanter check --scenario ID`: what in a scenario would hurt a player, found without playing
// it. The document is read (downloaded first when the cache has none, like a start), then:
// scene types no game plays, keys naming no scene, scenes no key reaches, cycles of success
// keys, files missing or not decodable, texts missing in the scenario's language, and the
// lines each game's configuration step logs about values it refuses.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/startup_command.h"
#include "content/scenario.h"

namespace Rovanter::App {

struct CheckFinding {
    std::string stage, scene;  // empty for the scenario itself
    std::string kind;          // "no-game", "dangling-key", "unreached", "success-cycle", ...
    std::string message;
    bool blocking = false;     // it would stop a player
};

struct CheckReport {
    int scenarioId = 0;
    std::string title;
    std::vector<CheckFinding> findings;
    bool Blocking() const;
};

// The document alone: types, keys, reachability and cycles, texts in the scenario's language.
std::vector<CheckFinding> CheckScenarioDocument(const Scenario& scenario, const std::function<bool(std::string_view)>& hasGame);
// Every file asset: its downloaded file is there, and pictures decode.
std::vector<CheckFinding> CheckScenarioFiles(const Scenario& scenario);

std::string ReportText(const CheckReport& report);
std::string ReportJson(const CheckReport& report);

// The command: prints the report on stdout; 0 when nothing would stop a player, 1 otherwise
// (or when the scenario cannot be read), 2 for settings that cannot be followed.
int RunCheck(const StartupOptions& options, bool json);

}  // namespace Rovanter::App
