// The lookups' one rule: the first element, in list order, whose field equals the argument.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Rovanter::Detail {

template <class List, class Pred>
auto FindFirst(List& list, Pred pred) -> decltype(&*list.begin()) {
    for (auto& item : list)
        if (pred(item)) return &item;
    return nullptr;
}

inline bool Equals(const std::optional<std::string>& field, std::string_view value) {
    return field && *field == value;
}

}  // namespace Rovanter::Detail
