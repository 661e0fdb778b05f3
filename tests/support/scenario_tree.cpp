/*
 * Holds one fixed scenario as a map from URL path to body and can write the same map out as a
 * folder tree, so a server and a disk copy offer identical bytes. A second, separate set of files
 * plays the player's progress. FilesUnder reads a folder back into a map of the same kind, which
 * lets a test compare the state of a folder before and after a step.
 */
#include "tests/support/scenario_tree.h"

#include <fstream>
#include <sstream>

#include "engine/render/texture.h"

namespace RovanterTest {

// All pictures share one colour, so the size is what tells them apart: 8x4 for the template, 5x7
// for the shared asset, and so on.
std::string SmallPng(int width, int height) {
    Engine::Texture texture(width, height);
    texture.Fill(Engine::Color{0.2f, 0.4f, 0.6f, 1.0f});
    auto png = texture.EncodeToPNG();
    return std::string(png.begin(), png.end());
}

std::map<std::string, std::string> ScenarioTree() {
    const std::string id = std::to_string(kTreeScenarioId);
    // The adjacent raw literals join into one string at compile time, and the id is spliced in as
    // a quoted JSON string, "42". Three assets leave their value empty and refer to "shared",
    // whose path appears in the common assets below.
    const std::string scenario =
        R"({"id":")" + id +
        R"(","name":"Tour","isMapBased":true,"stages":[{"key":"st1",)"
        R"("name":"Harbour","order":1,"scenes":[)"
        R"({"key":"s1","type":"Memory","name":"Cards","order":1,"assets":[)"
        R"({"key":"image-card","value":"/files/card.png","type":"Image"},)"
        R"({"key":"title","value":"Welcome","type":"Text"},)"
        R"({"key":"cardback","value":"","refKey":"shared"},)"
        R"({"key":"cardback-2","value":"","refKey":"shared"}],)"
        R"("successLoot":["gem"]},)"
        R"({"key":"s2","type":"Quiz","name":"Quiz","order":2,"assets":[)"
        R"({"key":"background","value":"","refKey":"shared"},)"
        R"({"key":"../escape","value":"/files/escape.bin","type":"Image"}],)"
        R"("successLoot":["note"]}]}],)"
        R"("scenarioAssets":[{"key":"icon-currency","value":"/files/icon.png","type":"Image"},)"
        R"({"key":"text-title-ar","value":"AR","type":"Text","group":"Values"}]})";
    const std::string common = R"([{"key":"tpl-win","type":"Image","value":"/files/tpl-win.png"},)"
                               R"({"key":"tpl-caption","type":"Text","value":"Well done"},)"
                               R"({"key":"shared","type":"Image","value":"/files/shared.png"}])";
    // The second item has no picture path, so only "gem" names a file to fetch.
    const std::string loot = R"([{"key":"gem","name":"Gem","category":"Stones","imageSrc":"/files/gem.png"},)"
                             R"({"key":"note","name":"Note","category":"Papers","imageSrc":""}])";
    return {
        {"/api/scenario/" + id, scenario},
        {"/api/common-assets/" + id, common},
        {"/api/loots/" + id, loot},
        {"/files/tpl-win.png", SmallPng(8, 4)},
        {"/files/icon.png", SmallPng(2, 2)},
        {"/files/card.png", SmallPng(3, 3)},
        {"/files/shared.png", SmallPng(5, 7)},
        {"/files/gem.png", SmallPng(6, 6)},
        {"/files/escape.bin", std::string(3000, 'e')},
    };
}

std::vector<std::string> TreeTemplateKeys() {
    return {"tpl-win", "tpl-caption", "tpl-missing"};
}

void WriteTreeToFolder(const std::filesystem::path& root) {
    for (const auto& [path, body] : ScenarioTree()) {
        // The leading slash has to go: joining root with an absolute path would discard root.
        // "/files/card.png" becomes files/card.png under it.
        auto file = root / path.substr(1);
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << body;
    }
}

std::map<std::string, std::string> ProgressFiles() {
    // The length is given because the text starts with a zero byte, where a plain C string would
    // end. The 8 bytes are two control bytes, the five letters of "stage" and 0xff.
    return {{kTreeScenarioName + "_StageMap", std::string("\x00\x01stage\xff", 8)},
            {kTreeScenarioName + "_SceneHistory", "history bytes"},
            {kTreeScenarioName + "_Inventory", "inventory bytes"},
            {kTreeScenarioName + "_Money", "15"}};
}

void WriteProgressFiles(const std::filesystem::path& scenarioFolder) {
    std::filesystem::create_directories(scenarioFolder);
    for (const auto& [name, body] : ProgressFiles())
        std::ofstream(scenarioFolder / name, std::ios::binary) << body;
}

// A root that does not exist gives an empty map, the same as an empty folder; folders themselves
// leave no entry.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& root) {
    std::map<std::string, std::string> out;
    std::error_code ec;
    if (!std::filesystem::exists(root, ec)) return out;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file()) continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        // Keys carry no leading slash, unlike those of ScenarioTree: "files/card.png" here against
        // "/files/card.png" there.
        out[std::filesystem::relative(entry.path(), root).string()] = text.str();
    }
    return out;
}

}  // namespace RovanterTest
