// What start-up shows and asks of the scene it runs in, as the content sees it: the notice for
// its network messages and the template that names its assets. The game framework's
// components implement these.
#pragma once

#include <string>
#include <vector>

namespace Rovanter {

// The notice that shows the internet-required and network-error messages.
class IInfoPopup {
  public:
    virtual ~IInfoPopup() = default;
    virtual void DisplayInfoPopup(const std::string& title, const std::string& description) = 0;
};

// The scene template that names the common assets start-up downloads for it.
class ITemplateAssetKeys {
  public:
    virtual ~ITemplateAssetKeys() = default;
    // Image keys first, then text keys; a key used twice is listed twice.
    virtual std::vector<std::string> GetAllTemplatesAssetsKeys() const = 0;
};

}  // namespace Rovanter
