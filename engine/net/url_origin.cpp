/*
 * Reduces a URL to scheme, host and port with curl's own URL parser, so the comparison reads a URL
 * the way curl does. SameOrigin parses both texts and compares the results field by field.
 */
#include "engine/net/url_origin.h"

#include "engine/net/curl_library.h"

#include <algorithm>
#include <cctype>
#include <memory>

namespace Engine {
namespace {

struct UrlDeleter {
    void operator()(CURLU* u) const { Curl().curl_url_cleanup(u); }
};

std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// Curl allocates the text it hands out, so it is copied and then given back through curl_free.
std::optional<std::string> Part(CURLU* url, CURLUPart part, unsigned flags) {
    char* value = nullptr;
    if (Curl().curl_url_get(url, part, &value, flags) != CURLUE_OK) return std::nullopt;
    std::string out(value);
    Curl().curl_free(value);
    return out;
}

}  // namespace

std::optional<UrlOrigin> UrlOrigin::Parse(std::string_view text) {
    const CurlLibrary* curl = LoadCurl();
    if (curl == nullptr) return std::nullopt;  // without curl nothing can be fetched from it either
    std::unique_ptr<CURLU, UrlDeleter> url(curl->curl_url());
    if (!url) return std::nullopt;
    // A string_view need not end in a null character, which curl_url_set relies on.
    std::string owned(text);
    // No guessing of a scheme: "evil.example/x" is not an absolute URL.
    if (curl->curl_url_set(url.get(), CURLUPART_URL, owned.c_str(), 0) != CURLUE_OK) return std::nullopt;
    auto scheme = Part(url.get(), CURLUPART_SCHEME, 0);
    if (!scheme) return std::nullopt;
    UrlOrigin origin;
    origin.scheme = Lower(*scheme);
    // Host and port keep their defaults here, so two file URLs compare as the same origin.
    if (origin.scheme == "file") return origin;
    auto host = Part(url.get(), CURLUPART_HOST, 0);
    auto port = Part(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
    if (!host || host->empty() || !port) return std::nullopt;
    origin.host = Lower(*host);
    origin.port = std::strtol(port->c_str(), nullptr, 10);
    return origin;
}

bool SameOrigin(std::string_view a, std::string_view b) {
    auto oa = UrlOrigin::Parse(a);
    auto ob = UrlOrigin::Parse(b);
    // A text that does not parse matches nothing, not even itself.
    return oa && ob && *oa == *ob;
}

}  // namespace Engine
