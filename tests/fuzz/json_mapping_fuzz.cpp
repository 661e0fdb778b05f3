// Any text through the document mappings.
#include <cstdint>
#include <cstdlib>
#include <string>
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
    auto viewed = Rovanter::Scenario::CreateFromJSON(json);
    // The same text in a string with room after it, the room filled with more of the input:
    // parsed where it lies, it must map exactly as the copied text does.
    std::string roomy(json);
    roomy.reserve(2 * size + 64);
    roomy.append(json);
    roomy.append(64, '"');
    roomy.resize(size);
    auto inPlace = Rovanter::Scenario::CreateFromJSON(roomy);
    if (viewed.has_value() != inPlace.has_value() || (viewed && !(*viewed == *inPlace))) std::abort();
    (void)Rovanter::CommonAssetList::CreateFromJSON(json);
    (void)Rovanter::LootList::CreateFromJSON(json);
    (void)Rovanter::SessionsList::CreateFromJSON(json);
    return 0;
}
