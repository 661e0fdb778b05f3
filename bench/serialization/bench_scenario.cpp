/*
 * Builds a synthetic scenario as a tree of stages, scenes and assets, and turns such a tree into
 * JSON text by appending to one string. The content follows from the three counts alone, with no
 * clock or random source, so repeated runs work on the same input. MakeDocument joins the two
 * steps, building and writing ever larger scenarios until the text reaches the requested size.
 */
#include "bench_scenario.h"

#include <fmt/format.h>

namespace Bench {

using namespace Rovanter;

// Each record is filled completely, then moved into its parent, so the tree grows from the assets
// upward. Stages and scenes count from 1, assets from 0, and a count of zero leaves that list
// empty.
Scenario MakeScenario(int stages, int scenesPerStage, int assetsPerScene) {
    Scenario s;
    s.internalId = {1523346469, 9949548, 16444, 10021127, "2018-04-10T07:47:49Z"};
    s.id = "12";
    s.name = "Balade dans le Vieux-Port";
    s.isMapBased = true;
    s.language = "fr";
    for (int st = 1; st <= stages; ++st) {
        Stage stage;
        stage.key = fmt::format("stage-{}", st);
        stage.name = fmt::format("Étape {}", st);
        stage.order = st;
        // Each stage shifts by 0.001 on both axes, so neighbours get distinct positions: stage 1
        // lies near 5.361, 43.289.
        stage.x = 5.36f + static_cast<float>(st) * 0.001f;
        stage.y = 43.29f - static_cast<float>(st) * 0.001f;
        for (int sc = 1; sc <= scenesPerStage; ++sc) {
            Scene scene;
            scene.key = fmt::format("s{}-{}", st, sc);
            scene.type = sc % 2 ? "Memory" : "ImageQuiz";
            scene.name = fmt::format("Scène {} de l'étape {}", sc, st);
            scene.order = sc;
            scene.updateDate = "2024-03-01T10:00:00Z";
            scene.description = "Trouvez les paires avant la fin du temps imparti.";
            scene.gridDefinition = "[4,3]";
            scene.reward = 15;
            scene.timer = 90;
            scene.successLoot = {fmt::format("loot-{}", st)};
            // Scenes are chained only within their stage: with 10 scenes, s3-9 leads to s3-10, and
            // the comparison keeps s3-10 from naming an s3-11 that is never generated.
            scene.successSceneKey = sc < scenesPerStage ? fmt::format("s{}-{}", st, sc + 1) : "";
            scene.nextMapText = "Rendez-vous à l'étape suivante";
            for (int a = 0; a < assetsPerScene; ++a) {
                Asset asset;
                // Asset keys repeat from scene to scene; the value path tells them apart, as in
                // /files/2/3/card0.png for stage 2, scene 3.
                asset.key = fmt::format("image-card{}", a);
                asset.value = fmt::format("/files/{}/{}/card{}.png", st, sc, a);
                asset.SetType("Image");
                asset.language = "fr";
                asset.group = "Values";
                asset.tag = "";
                asset.localPath = fmt::format("/home/player/.local/share/rovanter/12/files/{}/{}/card{}.png", st, sc, a);
                asset.assetType = AssetType::Texture;
                scene.assets.push_back(std::move(asset));
            }
            stage.scenes.push_back(std::move(scene));
        }
        s.stages.push_back(std::move(stage));
    }
    return s;
}

namespace {

// An absent value becomes a bare null, while a present one is quoted even when empty. Accented
// UTF-8 text passes through unchanged, because the bytes of its multi-byte characters never equal
// a quote or a backslash.
void Str(std::string& out, const std::optional<std::string>& v) {
    if (!v) {
        out += "null";
        return;
    }
    out += '"';
    for (char c : *v) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
}

// Names are copied without escaping, so pass plain literals, and append a value right after, since
// the text now ends in a colon.
void Key(std::string& out, const char* name) {
    out += '"';
    out += name;
    out += "\":";
}

}  // namespace

std::string ToJson(const Scenario& s) {
    std::string out = "{";
    Key(out, "internalId");
    // Doubled braces are fmt's escape for a literal one. The object stays open here so that Str
    // can add creationTime.
    out += fmt::format(R"({{"timestamp":{},"machine":{},"pid":{},"increment":{},"creationTime":)", s.internalId.timestamp,
                       s.internalId.machine, s.internalId.pid, s.internalId.increment);
    Str(out, s.internalId.creationTime);
    out += "},";
    // The comma operator runs these appends from left to right, which fixes the order of the text.
    Key(out, "id"), Str(out, s.id), out += ',';
    Key(out, "name"), Str(out, s.name), out += ',';
    out += fmt::format(R"("isMapBased":{},"isFreeOrder":{},"isLocationBased":{},)", s.isMapBased, s.isFreeOrder, s.isLocationBased);
    Key(out, "language"), Str(out, s.language), out += ",\"stages\":[";
    for (size_t i = 0; i < s.stages.size(); ++i) {
        const Stage& st = s.stages[i];
        // Separators go before every element but the first, so an empty list still gives valid
        // brackets.
        if (i) out += ',';
        out += '{';
        Key(out, "key"), Str(out, st.key), out += ',';
        Key(out, "name"), Str(out, st.name), out += ',';
        out += fmt::format(R"("order":{},"x":{},"y":{},"scenes":[)", st.order, st.x, st.y);
        for (size_t j = 0; j < st.scenes.size(); ++j) {
            const Scene& sc = st.scenes[j];
            if (j) out += ',';
            out += '{';
            Key(out, "key"), Str(out, sc.key), out += ',';
            Key(out, "type"), Str(out, sc.type), out += ',';
            Key(out, "name"), Str(out, sc.name), out += ',';
            Key(out, "updateDate"), Str(out, sc.updateDate), out += ',';
            Key(out, "description"), Str(out, sc.description), out += ',';
            Key(out, "gridDefinition"), Str(out, sc.gridDefinition), out += ',';
            out += fmt::format(R"("order":{},"autoStart":{},"reward":{},"authorizedAttempt":{},"isSkippable":{},"timer":{},)", sc.order,
                               sc.autoStart, sc.reward, sc.authorizedAttempt, sc.isSkippable, sc.timer);
            out += "\"successLoot\":[";
            for (size_t k = 0; k < sc.successLoot.size(); ++k) {
                if (k) out += ',';
                Str(out, sc.successLoot[k]);
            }
            out += "],";
            Key(out, "successSceneKey"), Str(out, sc.successSceneKey), out += ',';
            Key(out, "nextMapText"), Str(out, sc.nextMapText), out += ",\"assets\":[";
            for (size_t k = 0; k < sc.assets.size(); ++k) {
                const Asset& a = sc.assets[k];
                if (k) out += ',';
                out += '{';
                Key(out, "key"), Str(out, a.key), out += ',';
                Key(out, "value"), Str(out, a.value), out += ',';
                Key(out, "type"), Str(out, a.type), out += ',';
                Key(out, "language"), Str(out, a.language), out += ',';
                Key(out, "group"), Str(out, a.group), out += ',';
                Key(out, "tag"), Str(out, a.tag), out += ',';
                // The last field closes the object instead of adding a comma, as JSON allows no
                // trailing one.
                Key(out, "refKey"), Str(out, a.refKey), out += '}';
            }
            out += "]}";
        }
        out += "]}";
    }
    out += "],\"scenarioAssets\":[]}";
    return out;
}

std::string MakeDocument(size_t bytes) {
    // About 300 bytes per asset: grow the stage count until the text is large enough.
    int stages = static_cast<int>(bytes / (10 * 20 * 300)) + 1;
    // The first guess assumes 60,000 bytes a stage: 1,000,000 bytes give 16 + 1 = 17 stages. The
    // result may exceed the request but never falls short.
    while (true) {
        std::string json = ToJson(MakeScenario(stages, 10, 20));
        if (json.size() >= bytes) return json;
        // Grows by about an eighth, 17 to 20 to 23; the added 1 guarantees progress below 8
        // stages, where the division gives 0.
        stages += stages / 8 + 1;
    }
}

}  // namespace Bench
