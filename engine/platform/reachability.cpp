/*
 * Judges whether the device is online without sending anything: the offline flag is asked first,
 * then whether the platform's address is local, and last the state of the network interfaces. An
 * interface that is up does not prove that a remote server answers.
 */
#include "engine/platform/reachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>

#include "engine/net/url_origin.h"

namespace Engine {
namespace {

bool IsLoopbackHost(const std::string& host) {
    return host == "localhost" || host.starts_with("127.") || host == "[::1]" || host == "::1";
}

}  // namespace

bool HasNetworkInterfaceUp() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool found = false;
    for (ifaddrs* i = list; i && !found; i = i->ifa_next) {
        // An entry may come without an address, so the pointer is tested before its family is
        // read.
        if (!i->ifa_addr || (i->ifa_flags & IFF_LOOPBACK) || !(i->ifa_flags & IFF_UP) || !(i->ifa_flags & IFF_RUNNING))
            continue;
        if (i->ifa_addr->sa_family == AF_INET) found = true;
        if (i->ifa_addr->sa_family == AF_INET6) {
            const auto* a = reinterpret_cast<const sockaddr_in6*>(i->ifa_addr);
            found = !IN6_IS_ADDR_LINKLOCAL(&a->sin6_addr);
        }
    }
    // The loop stops through its condition instead of returning, so the list is freed on each path
    // that obtained it.
    freeifaddrs(list);
    return found;
}

DesktopReachability::DesktopReachability(std::string platformBase, bool offline)
    : offline_(offline), platformBase_(std::move(platformBase)) {}

bool DesktopReachability::IsInternetReachable() const {
    if (offline_) return false;
    std::call_once(parsed_, [this] {
        auto origin = UrlOrigin::Parse(platformBase_);
        platformIsLocal_ = origin && (origin->scheme == "file" || IsLoopbackHost(origin->host));
    });
    return platformIsLocal_ || HasNetworkInterfaceUp();
}

}  // namespace Engine
