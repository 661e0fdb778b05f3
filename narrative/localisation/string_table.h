// The interface's string tables: one XML document per language whose root's children are the
// entries, each with the key in "id" and the text in "text", whatever the element's name. A
// table is all or nothing: a repeated key or an entry without both attributes refuses it.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Orvik::Utility {

using StringTable = std::map<std::string, std::string, std::less<>>;

// The table, or none with the reason in `error`.
std::optional<StringTable> ReadStringTable(std::string_view xml, std::string* error = nullptr);

}  // namespace Orvik::Utility
