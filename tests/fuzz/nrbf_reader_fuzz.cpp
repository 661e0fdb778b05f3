// Any bytes through the MS-NRBF reader, the inspect printer and every record mapping we ship.
#include <simdjson.h>

#include <cstdint>
#include <cstdlib>

#include "content/common_asset.h"
#include "content/scenario.h"
#include "engine/serialization/nrbf_json.h"
#include "engine/serialization/nrbf_record.h"
#include "inventory/file_to_save.h"
#include "progress/stage_save_file.h"

using namespace Engine::Nrbf;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    ReadResult read = ReadDocument(bytes);
    if (!read.document) return 0;
    // The printer's output must always be JSON.
    std::string json = ToJson(*read.document);
    simdjson::dom::parser parser;
    simdjson::dom::element root;
    if (parser.parse(json).get(root) != simdjson::SUCCESS) std::abort();
    (void)Deserialize<Rovanter::Scenario>(bytes);
    (void)Deserialize<Rovanter::CommonAssetList>(bytes);
    (void)Deserialize<std::vector<StageSaveFile>>(bytes);
    (void)Deserialize<Orvik::Inventory::FileToSave>(bytes);
    (void)Deserialize<int32_t>(bytes);
    (void)Deserialize<DateTime>(bytes);
    return 0;
}
