// `rovanter inspect FILE`: prints any MS-NRBF file as JSON for support and authors.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdint>

namespace Rovanter::App {

// The largest file inspect reads: the largest file the player accepts from a platform by
// default, so every save or cache file it wrote can be printed, and a stray huge file is
// refused before it is read.
inline constexpr std::uint64_t kInspectMaxBytes = 512ull * 1024 * 1024;

// Adds the subcommand to `app`; RunInspect runs it when it was given.
CLI::App* AddInspect(CLI::App& app, std::string& file);
// Exit code 0 with the JSON on stdout; 1 with the reader's error on stderr when the stream does
// not read; 2 when the file is refused before reading it (missing, a folder or device, larger
// than `maxBytes`, no stream header).
int RunInspect(const std::string& file, std::uint64_t maxBytes = kInspectMaxBytes);

}  // namespace Rovanter::App
