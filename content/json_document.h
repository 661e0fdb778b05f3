// CreateFromJSON's shared body: map a document, or log why not and return no record.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/serialization/json_record.h"

namespace Rovanter::Detail {

// `Text` is a std::string_view, or a std::string, which may be parsed where it lies.
template <class T, class Text>
std::optional<T> CreateFromJSON(const Text& json, std::string* error, std::string_view what) {
    auto mapped = Engine::Json::MapDocument<T>(json);
    if (!mapped.value) {
        Engine::Log::Error(std::string("[CreateFromJSON] ") + std::string(what) + ": " + mapped.error);
        if (error) *error = mapped.error;
    }
    return std::move(mapped.value);
}

}  // namespace Rovanter::Detail
