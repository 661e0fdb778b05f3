// Writes seed inputs for the fuzz targets: streams of every record shape we save, a few
// documents and small pictures. Usage: fuzz_seeds NRBF_DIR JSON_DIR [PICTURE_DIR]
#include <stb/stb_image_write.h>

#include <fstream>
#include <string>

#include "content/common_asset.h"
#include "content/scenario.h"
#include "engine/render/texture.h"
#include "engine/serialization/nrbf_record.h"
#include "inventory/file_to_save.h"
#include "progress/stage_save_file.h"

namespace {

// The stream is a temporary, so the file is flushed and closed before the call returns. A path
// that cannot be opened leaves no file and raises nothing, so the target folders must exist
// beforehand.
void Write(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Binary mode here too, so the text reaches the disk without newline translation.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

// A small scenario with each nested list filled: stages hold scenes, and scenes hold assets, loot
// and loot keys.
Rovanter::Scenario Sample() {
    Rovanter::Scenario s;
    s.id = "1";
    s.name = "Tour";
    for (int st = 1; st <= 2; ++st) {
        Rovanter::Stage stage;
        stage.name = "Stage " + std::to_string(st);
        stage.order = st;
        Rovanter::Scene scene;
        scene.key = "s" + std::to_string(st);
        scene.successLoot = {"l"};
        Rovanter::Asset asset;
        asset.key = "image";
        // The two stages differ here: stage 1 saves Texture and stage 2 VideoPlayer, so the stream
        // carries two enum values.
        asset.assetType = st == 1 ? Rovanter::AssetType::Texture : Rovanter::AssetType::VideoPlayer;
        scene.assets = {asset, asset};
        // One loot with every field at its default, beside assets that have theirs set.
        scene.lootList.resize(1);
        stage.scenes = {scene};
        s.stages.push_back(stage);
    }
    return s;
}

// Small PNGs of each channel count the writer has, and JPEGs, grey and colour.
void WritePictures(const std::string& dir) {
    // The stb writers may hand over their output in several pieces, so each call appends. The
    // lambda captures nothing, which lets it convert to the C callback they take; the vector
    // travels through the context pointer.
    auto sink = [](void* context, void* data, int size) {
        auto* out = static_cast<std::vector<uint8_t>*>(context);
        out->insert(out->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
    };
    for (int channels = 1; channels <= 4; ++channels) {
        // Width and height differ and grow with the channel count: one channel gives 6 x 4, four
        // give 9 x 7.
        const int w = 5 + channels, h = 3 + channels;
        std::vector<uint8_t> pixels(static_cast<size_t>(w * h * channels));
        // The cast keeps the low byte, so the pattern wraps: i = 7 gives 259, stored as 3.
        for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
        std::vector<uint8_t> png;
        // The last argument is the length of a row in bytes: three channels at width 8 make 24.
        stbi_write_png_to_func(sink, &png, w, h, channels, pixels.data(), w * channels);
        Write(dir + "/png-" + std::to_string(channels), png);
        // Two and four channels carry alpha, which JPEG does not store.
        if (channels == 1 || channels == 3) {
            std::vector<uint8_t> jpeg;
            stbi_write_jpg_to_func(sink, &jpeg, w, h, channels, pixels.data(), 80);
            Write(dir + "/jpeg-" + std::to_string(channels), jpeg);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) return 2;
    if (argc == 4) WritePictures(argv[3]);
    std::string nrbf = argv[1], json = argv[2];
    using namespace Engine::Nrbf;
    Write(nrbf + "/scenario", Serialize(Sample()));
    Rovanter::CommonAssetList common;
    // The second value stays at its defaults, next to one with scenario ids.
    common.values.resize(2);
    common.values[0].scenarioIds = {"1", "2"};
    Write(nrbf + "/common", Serialize(common));
    // The second entry has no name, so the stream also holds a null string.
    Write(nrbf + "/stages", Serialize(std::vector<StageSaveFile>{{"A", StageStatus::Solved}, {std::nullopt, StageStatus::InRange}}));
    Write(nrbf + "/inventory", Serialize(Orvik::Inventory::FileToSave{{{"a", "b", 1}}, {"s1"}}));
    Write(nrbf + "/money", Serialize(int32_t{15}));
    Write(nrbf + "/date", Serialize(DateTime{638505760891234567, DateTimeKind::Local}));
    WriteText(json + "/scenario", R"({"id":"1","language":"en","stages":[{"order":1,"x":1.5,"scenes":[{"order":1,"assets":[{"key":"k","localPath":"/p"}],"successLoot":["a"]}]}],"internalId":{"timestamp":1}})");
    WriteText(json + "/values", R"({"values":[{"key":"a","scenarioIds":["1"],"teams":[{"participants":[{"name":"n"}]}]}]})");
    return 0;
}
