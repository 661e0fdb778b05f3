/*
 * Runs GET requests as curl easy handles on one multi handle. Get checks the URL, sets up a
 * transfer and puts it in active_; Poll lets curl move data, which reaches the handler through
 * OnWrite, and passes completed transfers to Finish. Finish either sends the transfer on to a
 * redirect target or sets its result and releases it. A transfer in active_ is kept alive by that
 * list, because curl holds only raw pointers to it.
 */
#include "engine/net/http_client.h"

#include "engine/net/curl_library.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "engine/core/log.h"
#include "engine/net/transfer.h"

namespace Engine {
namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

// Call only after LoadCurl has succeeded, since Curl() dereferences its result. The flag is shared
// by all clients in the process.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { Curl().curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// HTTP header names ignore case, so "Authorization" must match too. The unsigned char parameters
// keep tolower within its valid range for bytes above 127.
bool IEquals(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

bool IsHttp(const UrlOrigin& o) { return o.scheme == "http" || o.scheme == "https"; }

// Curl calls this for each piece of a body. Returning CURL_WRITEFUNC_ERROR ends the transfer, and
// Finish then reports the failReason set here instead of curl's general write error.
size_t OnWrite(char* bytes, size_t size, size_t count, void* user) {
    auto& t = *static_cast<detail::Transfer*>(user);
    const size_t total = size * count;
    if (!t.bodyStarted) {
        t.bodyStarted = true;
        long status = 0;
        Curl().curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        char* location = nullptr;
        Curl().curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        // The body of a redirect that will be followed belongs to no one.
        t.discardBody = status >= 300 && status < 400 && location;
        if (!t.discardBody) {
            curl_off_t announced = -1;
            Curl().curl_easy_getinfo(t.easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced);
            // An unannounced length stays -1 and passes; the running total below catches such a
            // body.
            if (announced > 0 && static_cast<std::uint64_t>(announced) > t.maxBodyBytes) {
                t.failReason = "response of " + std::to_string(announced) + " bytes exceeds the size cap of " +
                               std::to_string(t.maxBodyBytes) + " bytes";
                return CURL_WRITEFUNC_ERROR;
            }
            if (!t.handler->ReceiveContentLength(announced)) {
                t.failReason = t.handler->Error();
                return CURL_WRITEFUNC_ERROR;
            }
        }
    }
    if (t.discardBody) return total;
    // Checked before delivery, so the handler never gets bytes beyond the cap. With a cap of 1000
    // and 900 received, a piece of 100 passes and one of 200 fails.
    if (t.bodyBytes + total > t.maxBodyBytes) {
        t.failReason = "response exceeds the size cap of " + std::to_string(t.maxBodyBytes) + " bytes";
        return CURL_WRITEFUNC_ERROR;
    }
    t.bodyBytes += total;
    if (!t.handler->Deliver(bytes, total)) {
        t.failReason = t.handler->Error();
        return CURL_WRITEFUNC_ERROR;
    }
    return total;
}

// Ends a transfer that never joined active_, so Get reports its errors through a request that is
// already done.
std::shared_ptr<detail::Transfer> Failed(std::shared_ptr<detail::Transfer> t, std::string reason) {
    t->result = RequestResult::ConnectionError;
    t->error = std::move(reason);
    return t;
}

}  // namespace

HttpClient::HttpClient(HttpSettings settings) : settings_(std::move(settings)) {}

// Parsed at the first request, like everything else that needs curl.
const std::optional<UrlOrigin>& HttpClient::Platform() {
    // The flag records the attempt, so a base that does not parse leaves platform_ empty and is
    // not parsed again.
    if (!platformParsed_) {
        platform_ = UrlOrigin::Parse(settings_.platformBase);
        platformParsed_ = true;
    }
    return platform_;
}

HttpClient::~HttpClient() {
    // Requests may outlive the client (a routine frame destroyed later): they end as aborted.
    auto active = std::move(active_);
    // Each easy handle leaves the multi handle before either is cleaned up, the order curl
    // requires. Clearing client keeps a surviving transfer from pointing at a destroyed client.
    for (auto& t : active) {
        t->result = RequestResult::ConnectionError;
        t->error = "aborted: the HTTP client shut down";
        Curl().curl_multi_remove_handle(Multi(multi_), t->easy);
        Curl().curl_easy_cleanup(t->easy);
        t->easy = nullptr;
        t->client = nullptr;
    }
    // A client that never started a transfer has no multi handle, and the check keeps it from
    // loading curl just to shut down.
    if (multi_) Curl().curl_multi_cleanup(Multi(multi_));
}

HttpRequest HttpClient::Get(std::string url, std::vector<HttpHeader> headers, std::unique_ptr<DownloadHandler> handler) {
    auto t = std::make_shared<detail::Transfer>();
    t->url = url;
    t->currentUrl = url;
    t->headers = std::move(headers);
    t->handler = handler ? std::move(handler) : std::make_unique<MemoryDownloadHandler>();
    t->maxBodyBytes = settings_.maxBodyBytes;

    std::string noCurl;
    // Comes first because the calls below go through Curl(), which needs a loaded library.
    if (LoadCurl(&noCurl) == nullptr) return HttpRequest(Failed(t, noCurl));
    auto origin = UrlOrigin::Parse(url);
    if (!origin) return HttpRequest(Failed(t, "not an absolute URL: " + url));
    const std::optional<UrlOrigin>& platform = Platform();
    if (origin->scheme == "file") {
        if (!platform || platform->scheme != "file")
            return HttpRequest(Failed(t, "file URLs are served only for a file:// platform: " + url));
    } else if (!IsHttp(*origin)) {
        return HttpRequest(Failed(t, "unsupported URL scheme: " + url));
    }

    // The library's global state (TLS among it) and the set of transfers are made for the first
    // request: a run that downloads nothing (the menu, an offline start) never sets them up.
    if (!multi_) {
        GlobalInit();
        multi_ = Curl().curl_multi_init();
        if (!multi_) return HttpRequest(Failed(t, "could not create a transfer"));
    }
    CURL* easy = Curl().curl_easy_init();
    if (!easy) return HttpRequest(Failed(t, "could not create a transfer"));
    t->easy = easy;
    Curl().curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // Lets Poll get from a finished easy handle back to its transfer.
    Curl().curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
    Curl().curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &OnWrite);
    Curl().curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    Curl().curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->curlError);
    // Keeps curl from using signals for timeouts, which do not mix well with threads.
    Curl().curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // With following off, curl reports the target in CURLINFO_REDIRECT_URL, which OnWrite and
    // Finish read.
    Curl().curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);
    const bool filePlatform = platform && platform->scheme == "file";
    Curl().curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, filePlatform ? "file,http,https" : "http,https");
    Curl().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    // The value 2 makes curl check that the certificate names the host.
    Curl().curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!settings_.caFile.empty()) Curl().curl_easy_setopt(easy, CURLOPT_CAINFO, settings_.caFile.c_str());
    Curl().curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, settings_.connectTimeoutMs);
    // No limit is set on the total time: a large file may take long, but a transfer that stays
    // below this speed for the set time is ended.
    Curl().curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, settings_.lowSpeedLimitBytesPerSecond);
    Curl().curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, settings_.lowSpeedTimeSeconds);
    Curl().curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));
    Curl().curl_easy_setopt(easy, CURLOPT_USERAGENT, "Rovanter/0.1");
    // Larger socket reads: fewer system calls and callbacks per megabyte of asset.
    Curl().curl_easy_setopt(easy, CURLOPT_BUFFERSIZE, 256L * 1024);
    if (!ApplyHeaders(*t)) {
        Curl().curl_easy_cleanup(easy);
        t->easy = nullptr;
        return HttpRequest(Failed(t, "could not set the request headers"));
    }
    if (Curl().curl_multi_add_handle(Multi(multi_), easy) != CURLM_OK) {
        Curl().curl_easy_cleanup(easy);
        t->easy = nullptr;
        return HttpRequest(Failed(t, "could not start the transfer"));
    }
    // Joins active_ only once curl has accepted the handle, so the error paths above have no list
    // entry to undo.
    t->client = this;
    active_.push_back(t);
    return HttpRequest(t);
}

// Builds the header list for the current hop from the original headers, so authorization is
// decided anew for each URL.
bool HttpClient::ApplyHeaders(detail::Transfer& t) {
    auto origin = UrlOrigin::Parse(t.currentUrl);
    const std::optional<UrlOrigin>& platform = Platform();
    const bool platformOrigin = origin && platform && *origin == *platform;
    // The handle is outside the multi handle here, as Get has not added it yet and FollowRedirect
    // has removed it, so no running transfer uses the old list.
    if (t.headerList) Curl().curl_slist_free_all(t.headerList);
    t.headerList = nullptr;
    for (const auto& h : t.headers) {
        if (IEquals(h.name, "authorization") && !platformOrigin) {
            // Credentials are for the platform only; a redirect elsewhere gets none.
            Log::Warning("[Net] authorization header not sent to " + (origin ? origin->host : t.currentUrl));
            continue;
        }
        // Curl leaves out a header written as "name:" with no value; "name;" makes it send the
        // header empty.
        std::string line = h.value.empty() ? h.name + ";" : h.name + ": " + h.value;
        curl_slist* next = Curl().curl_slist_append(t.headerList, line.c_str());
        // On failure the list built so far stays in headerList, so it is not lost.
        if (!next) return false;
        t.headerList = next;
    }
    // Set even when the list is null, so the handle does not keep a pointer to the list freed
    // above.
    return Curl().curl_easy_setopt(t.easy, CURLOPT_HTTPHEADER, t.headerList) == CURLE_OK;
}

void HttpClient::Poll() {
    if (active_.empty()) return;
    int running = 0;
    Curl().curl_multi_perform(Multi(multi_), &running);
    int left = 0;
    while (CURLMsg* msg = Curl().curl_multi_info_read(Multi(multi_), &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        detail::Transfer* t = nullptr;
        Curl().curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
        // The result is passed by value because removing the handle in Finish invalidates msg.
        if (t) Finish(*t, msg->data.result);
    }
}

void HttpClient::Wait(int timeoutMs) {
    // With no transfers this returns at once instead of sleeping for the timeout.
    if (active_.empty()) return;
    Curl().curl_multi_poll(Multi(multi_), nullptr, 0, timeoutMs, nullptr);
    Poll();
}

void HttpClient::Finish(detail::Transfer& t, int curlCode) {
    long status = 0;
    Curl().curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    t.responseCode = status;
    if (curlCode != CURLE_OK) {
        t.result = RequestResult::ConnectionError;
        // The most exact reason wins: our own, then the size cap, then curl's detailed text, then
        // its general one.
        if (!t.failReason.empty()) t.error = t.failReason;
        else if (curlCode == CURLE_FILESIZE_EXCEEDED)
            t.error = "response exceeds the size cap of " + std::to_string(t.maxBodyBytes) + " bytes";
        else if (t.curlError[0]) t.error = t.curlError;
        else t.error = Curl().curl_easy_strerror(static_cast<CURLcode>(curlCode));
        Release(t);
        return;
    }
    // A 3xx status without a target, such as 304, is treated as a normal response below.
    if (status >= 300 && status < 400) {
        char* location = nullptr;
        Curl().curl_easy_getinfo(t.easy, CURLINFO_REDIRECT_URL, &location);
        if (location) {
            // The target is copied into a string for the call, as curl's text belongs to the easy
            // handle. True means the transfer is running again and must not be released.
            if (FollowRedirect(t, location)) return;
            Release(t);
            return;
        }
    }
    // An empty body brings no chunk, but a handler still learns that its body is empty.
    if (!t.bodyStarted && !t.handler->ReceiveContentLength(0)) {
        t.result = RequestResult::ConnectionError;
        t.error = t.handler->Error();
    } else if (!t.handler->CompleteContent()) {
        // CompleteContent also runs for statuses such as 404, and its failure takes precedence
        // over the HTTP error.
        t.result = RequestResult::ConnectionError;
        t.error = t.handler->Error();
    } else if (status >= 400) {
        t.result = RequestResult::ProtocolError;
        t.error = "HTTP " + std::to_string(status);
    } else {
        // Includes file transfers, whose status is 0.
        t.result = RequestResult::Success;
    }
    Release(t);
}

bool HttpClient::FollowRedirect(detail::Transfer& t, const std::string& location) {
    // Set first so that each early return leaves a failed result; only a restarted transfer goes
    // back to InProgress.
    t.result = RequestResult::ConnectionError;
    // With a limit of 5, the fifth redirect is followed and the sixth fails. The count covers the
    // whole request and is not reset per hop.
    if (++t.redirects > settings_.maxRedirects) {
        t.error = "too many redirects (more than " + std::to_string(settings_.maxRedirects) + ")";
        return false;
    }
    auto origin = UrlOrigin::Parse(location);
    if (!origin || !IsHttp(*origin)) {
        t.error = "redirect to a refused URL: " + location;
        return false;
    }
    // Curl refuses to add a handle that is still in a multi handle, so it must leave before it can
    // start the next hop.
    Curl().curl_multi_remove_handle(Multi(multi_), t.easy);
    t.currentUrl = location;
    // Per-hop state starts over, so the next response announces its length to the handler and
    // counts its bytes from zero.
    t.bodyStarted = false;
    t.discardBody = false;
    t.bodyBytes = 0;
    t.curlError[0] = '\0';
    Curl().curl_easy_setopt(t.easy, CURLOPT_URL, t.currentUrl.c_str());
    if (!ApplyHeaders(t)) {
        t.error = "could not set the request headers";
        return false;
    }
    if (Curl().curl_multi_add_handle(Multi(multi_), t.easy) != CURLM_OK) {
        t.error = "could not start the transfer";
        return false;
    }
    t.result = RequestResult::InProgress;
    return true;
}

void HttpClient::Abort(detail::Transfer& t, const std::string& reason) {
    // A transfer that is already done keeps its result and error.
    if (t.result == RequestResult::InProgress) {
        t.result = RequestResult::ConnectionError;
        t.error = reason;
    }
    Release(t);
}

// Ends the client's hold on a transfer and can be called twice: the handle is cleared after
// cleanup, and a missing list entry is ignored. The result and handler stay with the transfer for
// whoever still shares it.
void HttpClient::Release(detail::Transfer& t) {
    if (t.easy) {
        Curl().curl_multi_remove_handle(Multi(multi_), t.easy);
        Curl().curl_easy_cleanup(t.easy);
        t.easy = nullptr;
    }
    t.client = nullptr;
    auto it = std::find_if(active_.begin(), active_.end(), [&](auto& p) { return p.get() == &t; });
    if (it != active_.end()) {
        auto keep = std::move(*it);  // t must outlive the erase
        active_.erase(it);
    }
}

}  // namespace Engine
