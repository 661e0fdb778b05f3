// Any bytes through Deserialize and through the generic graph alone, for every record file we
// read: whenever the one-pass reader takes a stream, the graph must read the same records (and
// where it does not, Deserialize is the graph). Aborts on any difference.
#include <cstdint>
#include <cstdlib>

#include "content/common_asset.h"
#include "content/loot.h"
#include "content/scenario.h"
#include "content/session.h"
#include "engine/serialization/nrbf_record.h"
#include "inventory/file_to_save.h"
#include "progress/stage_save_file.h"

using namespace Engine::Nrbf;

namespace {

template <class T>
void Compare(std::span<const uint8_t> bytes) {
    Deserialized<T> read = Deserialize<T>(bytes);
    bool direct = detail::lastReadPath == detail::ReadPath::Direct;
    detail::ReaderScratch scratch;
    Deserialized<T> reference = detail::DeserializeGeneric<T>(bytes, {}, scratch);
    if (read.value.has_value() != reference.value.has_value() || read.error != reference.error) std::abort();
    if (direct && !read.value) std::abort();  // the direct pass only ever returns a success
    if (!read.value) return;
    if (Serialize(*read.value) != Serialize(*reference.value)) std::abort();
    // == sees what AfterRead derives too, unless a NaN makes a record unequal to itself.
    if (*reference.value == *reference.value && !(*read.value == *reference.value)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::span<const uint8_t> bytes(data, size);
    Compare<Rovanter::Scenario>(bytes);
    Compare<Rovanter::CommonAssetList>(bytes);
    Compare<Rovanter::LootList>(bytes);
    Compare<Rovanter::SessionsList>(bytes);
    Compare<std::vector<StageSaveFile>>(bytes);
    Compare<Orvik::Inventory::FileToSave>(bytes);
    return 0;
}
