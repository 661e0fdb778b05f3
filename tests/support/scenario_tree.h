// A small scenario on a test platform: three documents and the files they name, laid out as
// the platform serves them. First-run request order (without a date request):
//   0 scenario, 1 common assets, 2 loot, 3 template picture, 4 scenario icon,
//   5 scene 1 picture, 6 shared common asset (used by three scene assets), 7 scene 1 loot,
//   8 scene 2 picture (a key that is not a plain file name)
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace RovanterTest {

inline constexpr int kTreeScenarioId = 42;
inline constexpr int kTreeRequestCount = 9;
inline const std::string kTreeScenarioName = "Tour";

// path -> body of every resource; a folder tree on disk uses the same paths.
std::map<std::string, std::string> ScenarioTree();
std::vector<std::string> TreeTemplateKeys();  // two present, one missing from the document
void WriteTreeToFolder(const std::filesystem::path& root);
std::string SmallPng(int width, int height);

// The player's progress files, which the cache must never touch.
std::map<std::string, std::string> ProgressFiles();
void WriteProgressFiles(const std::filesystem::path& scenarioFolder);
// Every regular file under `root`, relative, with its content.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root);

}  // namespace RovanterTest
