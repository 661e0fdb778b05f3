#include "engine/net/curl_library.h"

namespace Engine {

const CurlLibrary* LoadCurl(std::string* error) {
    // The name the runtime package installs (the ABI of curl 7 and 8 alike).
    static LazyLibrary<CurlLibrary> library("libcurl.so.4", ROVANTER_LIBRARY_BINDER(CurlLibrary, ROVANTER_CURL_FUNCTIONS));
    return library.Load(error);
}

}  // namespace Engine
