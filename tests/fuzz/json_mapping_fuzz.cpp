// Any text through the document mappings.
#include <cstdint>
#include <string_view>

#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"
#include "content/session.h"
#include "engine/core/log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Engine::LogCapture quiet;  // the mappings log every refusal
    quiet.Clear();
    std::string_view json(reinterpret_cast<const char*>(data), size);
    (void)Rovanter::Scenario::CreateFromJSON(json);
    (void)Rovanter::CommonAssetList::CreateFromJSON(json);
    (void)Rovanter::LootList::CreateFromJSON(json);
    (void)Rovanter::SessionsList::CreateFromJSON(json);
    return 0;
}
