#include "engine/platform/reachability.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(DesktopReachability, OfflineSwitchWinsAndLocalPlatformsNeedNoNetwork) {
    for (const char* platform : {"file:///usr/share/rovanter/demo", "http://127.0.0.1:8080", "https://localhost"}) {
        SCOPED_TRACE(platform);
        EXPECT_TRUE(DesktopReachability(platform, false).IsInternetReachable());
        EXPECT_FALSE(DesktopReachability(platform, true).IsInternetReachable());
    }
    // A remote platform depends on the machine's interfaces; only the switch is certain.
    EXPECT_FALSE(DesktopReachability("https://platform.example", true).IsInternetReachable());
    EXPECT_EQ(DesktopReachability("https://platform.example", false).IsInternetReachable(), HasNetworkInterfaceUp());
}

}  // namespace
}  // namespace Engine
