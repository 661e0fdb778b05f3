// Drives a client without a World until a request is done (or a safety limit passes).
#pragma once

#include <chrono>

#include "engine/net/http_client.h"

namespace RovanterTest {

inline bool RunUntilDone(Engine::HttpClient& client, Engine::HttpRequest& request, double limitSeconds = 8) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
    while (!request.IsDone() && std::chrono::steady_clock::now() < until) client.Wait(20);
    return request.IsDone();
}

inline std::string AsString(std::span<const std::byte> bytes) {
    return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

}  // namespace RovanterTest
