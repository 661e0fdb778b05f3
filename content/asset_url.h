// The address of an asset file: the platform's base address followed by the platform path the
// documents give. The path comes from the platform's documents, so it is checked to keep the
// platform's scheme, host and port ("@evil.example/x" would turn the base into a user name,
// "//evil.example/x" would name another host) and to stay under the base (no "." or ".."
// segment, which on a file:// platform would read any file of the device).
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace Rovanter {

struct AssetUrlResult {
    std::optional<std::string> url;
    std::string error;  // why the path was refused
};

AssetUrlResult AssetUrl(std::string_view platformBase, std::string_view platformPath);

}  // namespace Rovanter
