// `rovanter --headless --platform URL --scenario ID --data-dir DIR --until STATE`: runs the
// scenario database's start-up without a window, logging to stderr, and exits 0 once the
// database reaches STATE, or 1 with the reason when start-up stops (network error, internet
// required, unreadable cache, bad document). The token comes from ROVANTER_TOKEN or
// --token-file, never from a flag's value.
#pragma once

#include <CLI/CLI.hpp>

#include <optional>
#include <string>

#include "engine/platform/settings.h"

namespace Rovanter::App {

struct StartupOptions {
    std::optional<int> scenario;
    std::string until = "Running";
    bool forceUpdate = false;
    Engine::SettingsOverrides settings;
    bool Requested() const { return scenario.has_value(); }
};

// Every option but --scenario needs --scenario: alone, it would be silently ignored.
void AddStartupOptions(CLI::App& app, StartupOptions& options);
int RunStartup(const StartupOptions& options);

}  // namespace Rovanter::App
