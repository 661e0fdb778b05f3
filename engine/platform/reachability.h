// Whether the device can reach the internet right now. The scenario database asks before it
// decides between downloading and playing from the cache; a phone port answers from the
// system's connectivity service, tests set the answer.
#pragma once

#include <mutex>
#include <string>

namespace Engine {

class IReachability {
public:
    virtual ~IReachability() = default;
    virtual bool IsInternetReachable() const = 0;
};

// Desktop: false with --offline; otherwise true when the platform needs no network (a file://
// tree or a loopback server) or when some non-loopback interface is up with an address.
class DesktopReachability final : public IReachability {
public:
    DesktopReachability(std::string platformBase, bool offline);
    bool IsInternetReachable() const override;

private:
    bool offline_;
    std::string platformBase_;
    // Whether the platform is a file tree or a loopback server, told at the first question
    // (parsing the address loads the network library).
    mutable std::once_flag parsed_;
    mutable bool platformIsLocal_ = false;
};

// Answers what the test sets.
class TestReachability final : public IReachability {
public:
    explicit TestReachability(bool reachable = true) : reachable(reachable) {}
    bool IsInternetReachable() const override { return reachable; }
    bool reachable;
};

// A non-loopback network interface is up and has an IPv4 or routable IPv6 address.
bool HasNetworkInterfaceUp();

}  // namespace Engine
