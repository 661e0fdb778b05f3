// Network settings of the HTTP client: which platform it talks to, whom it trusts, and how long
// and how much it is willing to receive. The app fills them from its settings (file, environment,
// command line); tests set short timeouts and their own CA.
#pragma once

#include <cstdint>
#include <string>

namespace Engine {

struct HttpSettings {
    // Base address of the content platform. Only its origin (scheme, host, port) ever receives
    // the "authorization" header, and file:// URLs are served only when it is itself file://.
    std::string platformBase;
    // Extra trust for a private platform: a PEM bundle used instead of the system store.
    std::string caFile;
    long connectTimeoutMs = 15000;
    // A transfer slower than lowSpeedLimitBytesPerSecond for lowSpeedTimeSeconds fails, so a
    // stalled server cannot hold a download (and the player) forever. The speed is averaged over
    // the last few seconds: with a limit of a few bytes per second, the burst before a stall
    // would hide it for that long, so the limit is one no usable link falls below.
    long lowSpeedTimeSeconds = 30;
    long lowSpeedLimitBytesPerSecond = 1024;
    // Bodies above this size fail the request: a hostile or broken platform must not fill the
    // device or the in-memory copy.
    std::uint64_t maxBodyBytes = 512ull * 1024 * 1024;
    int maxRedirects = 5;
};

}  // namespace Engine
