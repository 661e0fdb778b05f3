// The origin of a URL (scheme, host, port): the unit of trust of the HTTP client. Two URLs with
// the same origin talk to the same server; credentials never cross origins.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Engine {

struct UrlOrigin {
    std::string scheme;  // lower case: "https", "http", "file"
    std::string host;    // lower case; empty for file://
    long port = 0;       // the scheme's default port when the URL names none; 0 for file://

    bool operator==(const UrlOrigin&) const = default;

    // None when the text is not an absolute URL.
    static std::optional<UrlOrigin> Parse(std::string_view url);
};

bool SameOrigin(std::string_view a, std::string_view b);

}  // namespace Engine
