// Internal state of one request, shared by its HttpRequest handle and the client while it is in
// flight. Not part of the module's interface.
#pragma once

#include "engine/net/curl_library.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/net/download_handler.h"
#include "engine/net/http_client.h"
#include "engine/net/http_request.h"

namespace Engine::detail {

struct Transfer {
    HttpClient* client = nullptr;  // set while in flight; the client clears it when it ends
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::vector<HttpHeader> headers;
    std::string url;
    std::string currentUrl;
    std::unique_ptr<DownloadHandler> handler;

    RequestResult result = RequestResult::InProgress;
    long responseCode = 0;
    std::string error;
    std::string failReason;  // set by our callbacks before they make curl stop
    char curlError[CURL_ERROR_SIZE] = {};

    // Per response (reset on every redirect hop).
    bool bodyStarted = false;
    bool discardBody = false;
    std::uint64_t bodyBytes = 0;
    int redirects = 0;
    std::uint64_t maxBodyBytes = 0;

    ~Transfer() {
        if (headerList) Curl().curl_slist_free_all(headerList);
    }
};

}  // namespace Engine::detail
