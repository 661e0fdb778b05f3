// libcurl, opened the first time a URL is parsed or a request made rather than linked: a run
// that never touches the network (the menu, --help, an offline start) does not load it and the
// TLS, Kerberos, LDAP, SSH and IDN libraries it pulls in, several megabytes of resident pages.
#pragma once

#include <curl/curl.h>

#include <string>

#include "engine/core/lazy_library.h"

namespace Engine {

// Every curl function the network code calls, under its own name.
#define ROVANTER_CURL_FUNCTIONS(X)                                                                       \
    X(curl_global_init) X(curl_easy_init) X(curl_easy_setopt) X(curl_easy_getinfo) X(curl_easy_cleanup)  \
    X(curl_easy_strerror) X(curl_multi_init) X(curl_multi_cleanup) X(curl_multi_add_handle)             \
    X(curl_multi_remove_handle) X(curl_multi_perform) X(curl_multi_poll) X(curl_multi_info_read)        \
    X(curl_slist_append) X(curl_slist_free_all) X(curl_url) X(curl_url_set) X(curl_url_get)             \
    X(curl_url_cleanup) X(curl_free)

struct CurlLibrary {
    ROVANTER_CURL_FUNCTIONS(ROVANTER_LIBRARY_POINTER)
};

// Loads the library on the first call; none, with the reason in *error, when it cannot be.
const CurlLibrary* LoadCurl(std::string* error = nullptr);
// For code that runs only once a transfer exists (so the library is loaded).
inline const CurlLibrary& Curl() { return *LoadCurl(); }

}  // namespace Engine
