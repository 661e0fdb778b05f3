/*
 * Reads the authored JSON file into plain records, then converts them into the scenario, stage and
 * content entries that the map uses. The Authored structs mirror the document's nesting, and the
 * Record specializations tell the JSON mapper which key fills which member. Failures are contained
 * at different levels: an unreadable document yields an empty list, a bad position drops one
 * content, and a bad picture only leaves that content without an image.
 */
#include "map/between_stages.h"

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <tuple>

#include "engine/core/log.h"
#include "engine/platform/folders.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "engine/serialization/json_record.h"

namespace Rovanter::Map::Authored {
struct Content {
    // A content without a picture still becomes an entry with its position.
    std::optional<std::string> picture;
    double longitude = 0, latitude = 0;
};
struct Stage {
    std::optional<std::string> name;
    std::vector<Content> contents;
};
struct Scenario {
    std::optional<std::string> name;
    std::vector<Stage> stages;
};
struct File {
    std::vector<Scenario> scenarios;
};
}  // namespace Rovanter::Map::Authored

template <>
struct Engine::Nrbf::Record<Rovanter::Map::Authored::Content> {
    using T = Rovanter::Map::Authored::Content;
    static constexpr std::string_view Name = "BetweenStageContent";
    static constexpr RecordKind Kind = RecordKind::Class;
    // The strings are the keys written in the JSON file, so changing one stops existing files from
    // matching.
    static constexpr auto Members = std::tuple{Field("picture", &T::picture), Field("longitude", &T::longitude), Field("latitude", &T::latitude)};
};
template <>
struct Engine::Nrbf::Record<Rovanter::Map::Authored::Stage> {
    using T = Rovanter::Map::Authored::Stage;
    static constexpr std::string_view Name = "BetweenStageStage";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("name", &T::name), Field("contents", &T::contents)};
};
template <>
struct Engine::Nrbf::Record<Rovanter::Map::Authored::Scenario> {
    using T = Rovanter::Map::Authored::Scenario;
    static constexpr std::string_view Name = "BetweenStageScenario";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("name", &T::name), Field("stages", &T::stages)};
};
template <>
struct Engine::Nrbf::Record<Rovanter::Map::Authored::File> {
    using T = Rovanter::Map::Authored::File;
    static constexpr std::string_view Name = "BetweenStageFile";
    static constexpr RecordKind Kind = RecordKind::Class;
    static constexpr auto Members = std::tuple{Field("scenarios", &T::scenarios)};
};

namespace Rovanter::Map {
namespace fs = std::filesystem;
namespace {

std::optional<std::string> ReadAll(const fs::path& file) {
    // Binary mode keeps picture bytes intact; text mode would translate line endings on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The picture at `relative` under `folder`, or none (logged) when it leaves the folder or does
// not read as a picture.
Engine::SpritePtr Picture(const fs::path& folder, const std::string& relative) {
    const fs::path path = fs::path(relative);
    std::error_code ec;
    // Resolves ".." and links before comparing, and accepts a path that does not exist, so a
    // missing picture is reported by the read further down.
    const fs::path base = fs::weakly_canonical(folder, ec), full = fs::weakly_canonical(folder / path, ec);
    // Compares whole path components, not characters. With the folder /data/map, "../map2/a.png"
    // becomes /data/map2/a.png and stops matching at "map2", although the text begins alike;
    // "between/view.png" runs through the full base and passes.
    const auto [end, _] = std::mismatch(base.begin(), base.end(), full.begin(), full.end());
    // Joining an absolute path discards the folder, so such a path is refused even when it points
    // inside.
    if (ec || path.is_absolute() || end != base.end()) {
        Engine::Log::Warning("[BetweenStages] picture refused, it is not in " + folder.string() + ": " + relative);
        return nullptr;
    }
    auto bytes = ReadAll(full);
    auto texture = std::make_shared<Engine::Texture>(1, 1);
    // The missing-bytes test must come first, since the span dereferences them.
    if (!bytes || !texture->LoadImage(std::span(reinterpret_cast<const std::uint8_t*>(bytes->data()), bytes->size()))) {
        Engine::Log::Warning("[BetweenStages] picture not read: " + full.string());
        return nullptr;
    }
    texture->name = path.filename().string();
    return Engine::Sprite::FromTexture(texture);
}

}  // namespace

fs::path BetweenStagesFile() { return Engine::DesktopAppDataFolder().Path() / "map" / "between-stages.json"; }

std::vector<ScenarioSubPOI> LoadBetweenStages(const fs::path& file) {
    std::vector<ScenarioSubPOI> out;
    std::error_code ec;
    // A missing file is normal and returns without a warning, unlike one that exists but cannot be
    // read.
    if (!fs::is_regular_file(file, ec)) return out;
    auto text = ReadAll(file);
    Engine::Json::Mapped<Authored::File> mapped;
    if (text) mapped = Engine::Json::MapDocument<Authored::File>(*text);
    // Mapping is all or nothing: one failure discards the whole document. The mapper's error is
    // added to the log only when there was text to map.
    if (!text || !mapped.value) {
        Engine::Log::Warning("[BetweenStages] " + file.string() + " not read" + (text ? ": " + mapped.error : std::string()));
        return out;
    }
    for (const Authored::Scenario& scenario : mapped.value->scenarios) {
        // The reference stays valid because nothing is added to this list until the next turn of
        // the loop; the same holds for the nested lists below.
        ScenarioSubPOI& entry = out.emplace_back();
        entry.name = scenario.name.value_or("");
        for (const Authored::Stage& stage : scenario.stages) {
            SubPOI& sub = entry.ListOfSubPOI.emplace_back();
            sub.name = stage.name.value_or("");
            for (const Authored::Content& content : stage.contents) {
                // The finite test is needed because every comparison with NaN is false, which
                // would let it pass the range checks. The limits themselves, 180 and 90, are
                // accepted.
                if (!std::isfinite(content.longitude) || !std::isfinite(content.latitude) || std::abs(content.longitude) > 180 ||
                    std::abs(content.latitude) > 90) {
                    Engine::Log::Warning("[BetweenStages] content of " + sub.name + " left out: no place on the earth");
                    continue;
                }
                SubPOIContent& made = sub.ListOfSubPOIContent.emplace_back();
                // Longitude goes first, then latitude; both are narrowed to float only after the
                // checks.
                made.GeoPosition = {static_cast<float>(content.longitude), static_cast<float>(content.latitude)};
                // Picture paths are relative to the JSON file's own folder. A refused picture
                // leaves a null image, and the place is kept.
                if (content.picture) made.Image = Picture(file.parent_path(), *content.picture);
            }
        }
    }
    return out;
}

}  // namespace Rovanter::Map
