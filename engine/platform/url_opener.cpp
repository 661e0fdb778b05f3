/*
 * Checks a link with IsWebUrl, then starts the desktop's handler with the link as its single
 * argument and leaves the child to a detached thread.
 */
#include "engine/platform/url_opener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>
#include <vector>

#include "engine/core/log.h"

extern char** environ;

namespace Engine {

bool IsWebUrl(std::string_view url) {
    if (std::any_of(url.begin(), url.end(), [](char c) {
            const auto u = static_cast<unsigned char>(c);
            return u <= 0x20 || u == 0x7f;
        }))
        return false;
    auto startsWith = [url](std::string_view prefix) {
        if (url.size() <= prefix.size()) return false;
        for (size_t i = 0; i < prefix.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

bool DesktopUrlOpener::Open(std::string_view url) {
    if (!IsWebUrl(url)) return false;
    std::string link(url);
    // posix_spawnp needs writable, null-terminated strings, hence the copy in link; the final
    // nullptr ends the list.
    std::vector<char*> argv{program_.data(), link.data(), nullptr};
    pid_t pid = 0;
    if (const int error = posix_spawnp(&pid, program_.c_str(), nullptr, nullptr, argv.data(), environ); error != 0) {
        Log::Warning("[UrlOpener] cannot start " + program_);
        return false;
    }
    // The handler hands the link to the browser and exits; reap it without holding the frame.
    std::thread([pid] {
        int status = 0;
        // Without this wait the exited child would stay a zombie.
        waitpid(pid, &status, 0);
    }).detach();
    return true;
}

}  // namespace Engine
