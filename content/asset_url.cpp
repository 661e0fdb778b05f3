/*
 * Joins the platform base and a document's path into one address in two passes: text checks on the
 * path alone, then a comparison of the origins parsed from the base and from the joined address.
 * PathProblem gives an empty text for a path it accepts, so a non-empty one becomes the result's
 * error. A result carries either a url or an error.
 */
#include "content/asset_url.h"

#include <algorithm>
#include <cctype>

#include "engine/net/url_origin.h"

namespace Rovanter {
namespace {

std::string Lower(std::string_view s) {
    std::string out(s);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

// "." and ".." also when written with "%2e": servers and file readers decode them.
bool IsDotSegment(std::string_view segment) {
    // Lower-casing first lets one search find "%2E" as well: ".%2E" becomes ".%2e", then "..".
    std::string s = Lower(segment);
    for (std::size_t at = s.find("%2e"); at != std::string::npos; at = s.find("%2e")) s.replace(at, 3, ".");
    return s == "." || s == "..";
}

std::string PathProblem(std::string_view path) {
    if (path.empty() || path.front() != '/') return "the path does not begin with \"/\"";
    if (path.starts_with("//")) return "the path names another host";
    for (unsigned char c : path)
        if (c <= 0x20 || c == 0x7f || c == '\\')
            return "the path holds a space, a control character or a backslash";
    std::string_view rest = path.substr(1);
    std::string_view query = rest.substr(0, rest.find_first_of("?#"));
    // For "a/b" the start goes 0, 2, 4: the last segment ends at the size, 3, and the step past it
    // ends the loop.
    for (std::size_t start = 0; start <= query.size();) {
        std::size_t end = std::min(query.find('/', start), query.size());
        if (IsDotSegment(query.substr(start, end - start))) return "the path holds a \".\" or \"..\" segment";
        start = end + 1;
    }
    return {};
}

}  // namespace

AssetUrlResult AssetUrl(std::string_view platformBase, std::string_view platformPath) {
    AssetUrlResult result;
    result.error = PathProblem(platformPath);
    if (!result.error.empty()) return result;
    std::string url = std::string(platformBase) + std::string(platformPath);
    auto base = Engine::UrlOrigin::Parse(platformBase);
    auto target = Engine::UrlOrigin::Parse(url);
    if (!base || !target || *base != *target) {
        result.error = "the address leaves the platform";
        return result;
    }
    result.url = std::move(url);
    return result;
}

}  // namespace Rovanter
