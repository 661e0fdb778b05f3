// Opening a web link with the desktop's handler. Only http and https URLs are ever handed on;
// anything else (file:, javascript:, a custom scheme, text with spaces or control characters)
// is refused, since a link comes from content the player did not write. The desktop opener
// starts xdg-open directly (no shell) and does not wait for the browser.
#pragma once

#include <string>
#include <string_view>

namespace Engine {

// http:// or https:// (any letter case) followed by a host, with no whitespace or control
// characters anywhere.
bool IsWebUrl(std::string_view url);

class IUrlOpener {
public:
    virtual ~IUrlOpener() = default;
    // False when the URL was refused or the handler could not be started.
    virtual bool Open(std::string_view url) = 0;
};

class DesktopUrlOpener final : public IUrlOpener {
public:
    explicit DesktopUrlOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
    bool Open(std::string_view url) override;

private:
    std::string program_;
};

}  // namespace Engine
