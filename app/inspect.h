// `rovanter inspect FILE`: prints any MS-NRBF file as JSON for support and authors.
#pragma once

#include <CLI/CLI.hpp>

namespace Rovanter::App {

// Adds the subcommand to `app`; RunInspect runs it when it was given.
CLI::App* AddInspect(CLI::App& app, std::string& file);
// Exit code 0 with the JSON on stdout; 1 with the reader's error on stderr.
int RunInspect(const std::string& file);

}  // namespace Rovanter::App
