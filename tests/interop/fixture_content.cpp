/*
 * Builds a scenario, a list of stage states and an inventory from literals, so repeated calls give
 * equal records. The scenario grows from the inside out: assets and loot go into a scene, scenes
 * into a stage, stages into the scenario, and each record is copied in once it is complete. Its
 * entries mix full and empty lists, accented text, negative and fractional numbers. The interop
 * tests compare the results with what the peer program wrote, so a value changed here has to
 * change there too.
 */
#include "fixture_content.h"

#include <string>

namespace InteropFixture {

using namespace Rovanter;

namespace {
// The type text goes through SetType, while assetType is left for the caller to set afterwards.
// The key also names the local file: "image-card0" gives "/data/12/image-card0".
Asset MakeAsset(const std::string& key, const std::string& value, const std::string& type, const std::string& shared) {
    Asset a;
    a.key = key;
    a.value = value;
    a.SetType(type);
    a.language = "fr";
    a.group = "Values";
    a.tag = shared;
    a.localPath = "/data/12/" + key;
    return a;
}
}  // namespace

Scenario MakeScenario() {
    // This one text becomes the tag of every asset and scene, so a stream meets the same string
    // many times.
    const std::string shared = "partagé ✓";
    Scenario s;
    s.internalId = {1523346469, 9949548, 16444, 10021127, "2018-04-10T07:47:49Z"};
    s.id = "12";
    s.name = "Château d'If — 東京 🎉";
    s.isMapBased = true;
    s.isFreeOrder = false;
    s.isLocationBased = true;
    s.imageSrc = std::nullopt;
    s.language = "en";
    Asset icon = MakeAsset("icon-category", "/files/icon.png", "Image", shared);
    // The type text stays "Image" while assetType says Texture: the two are stored independently.
    icon.assetType = AssetType::Texture;
    s.scenarioAssets.push_back(icon);
    for (int st = 1; st <= 2; ++st) {
        Stage stage;
        stage.key = "stage-" + std::to_string(st);
        stage.name = "Étape " + std::to_string(st);
        stage.order = st;
        // Worked out in single precision, as the records are compared exactly: stage 2 gets x near
        // 7.3698 and y near -86.593.
        stage.x = 5.3698f + static_cast<float>(st);
        stage.y = -43.2965f * static_cast<float>(st);
        for (int sc = 1; sc <= 2; ++sc) {
            Scene scene;
            scene.key = "s" + std::to_string(st) + "-" + std::to_string(sc);
            scene.type = sc == 1 ? "Memory" : "Slingshoot";
            scene.name = "Scène " + std::to_string(sc);
            scene.tag = shared;
            scene.order = sc;
            scene.updateDate = "2024-01-0" + std::to_string(sc);
            scene.autoStart = sc == 2;
            scene.gridDefinition = "[4,3]";
            scene.reward = 15 * sc;
            scene.authorizedAttempt = -1;
            scene.isSkippable = true;
            scene.timer = 90;
            // Scene "s2-1" leads to "s2-2"; the second scene of a stage holds an empty string, not
            // a missing one.
            scene.successSceneKey = sc == 1 ? "s" + std::to_string(st) + "-2" : "";
            scene.nextMapText = "Allez à l'étape suivante";
            // The second scene of each stage skips this block and keeps its lists empty.
            if (sc == 1) {
                for (int a = 0; a < 5; ++a)
                    scene.assets.push_back(MakeAsset("image-card" + std::to_string(a), "/files/card" + std::to_string(a) + ".png", "Image", shared));
                // Cards 0, 3 and 4 keep the assetType MakeAsset left, which the reading test
                // expects to be None for card 0.
                scene.assets[1].assetType = AssetType::VideoPlayer;
                scene.assets[2].assetType = AssetType::Texture;
                Loot loot;
                loot.key = "loot-1";
                loot.scenarioId = "12";
                loot.name = "Clé bleue";
                loot.category = "Clés";
                loot.description = "Une clé";
                loot.language = "fr";
                loot.imageSrc = "/files/key.png";
                loot.isAvailableAtStart = true;
                loot.fileSize = 123456;
                loot.fileWidth = 256;
                loot.fileHeight = 128;
                loot.localPath = "/data/12/key.png";
                scene.lootList.push_back(loot);
                scene.successLoot = {"loot-1", "loot-2"};
            }
            stage.scenes.push_back(scene);
        }
        s.stages.push_back(stage);
    }
    // A stage with nothing but its order set, to cover default fields and an empty scene list.
    Stage last;
    last.order = 3;
    s.stages.push_back(last);
    return s;
}

// Five different states, one of them on an entry without a name. The save-file tests rely on these
// names and their order.
std::vector<StageSaveFile> MakeStages() {
    return {{"Étape 1", StageStatus::CurrentlyVisitedNotSolvedYet},
            {"Étape 2", StageStatus::Locked},
            {std::nullopt, StageStatus::CurrentlyVisitesAlreadySolved},
            {"Étape 4", StageStatus::InRange},
            {"Étape 5", StageStatus::Solved}};
}

Orvik::Inventory::FileToSave MakeInventory() {
    return {{{"Clé bleue", "Clés", 1}, {"Carte", "Cartes", 0}, {"Boussole", "Outils", 1}}, {"s1-1", "s2-1"}};
}

}  // namespace InteropFixture
