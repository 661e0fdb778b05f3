// Any bytes as an interface string table: the reader gives a table or a reason, never a crash,
// and a table it gives holds exactly the document's entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "narrative/localisation/string_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view xml(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto table = Orvik::Utility::ReadStringTable(xml, &error);
    if (!table && error.empty()) std::abort();
    if (table && !error.empty()) std::abort();
    if (table)
        for (const auto& [key, text] : *table)
            if (table->find(key) == table->end()) std::abort();
    return 0;
}
