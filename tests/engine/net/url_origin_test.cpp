/*
 * Checks how UrlOrigin::Parse splits a URL into scheme, host and port, and how SameOrigin compares
 * two URLs on those three parts. The first test walks a table of URLs, the second states single
 * pairs. Both expect the host's letter case to be ignored and the scheme's usual port to be filled
 * in.
 */
#include "engine/net/url_origin.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

struct OriginCase {
    const char* url;
    bool valid;
    const char* scheme;
    const char* host;
    long port;
};

TEST(UrlOrigin, ParsesSchemeHostAndEffectivePort) {
    const OriginCase cases[] = {
        {"https://Platform.Example/api/scenario/1", true, "https", "platform.example", 443},
        {"http://127.0.0.1:8080/x", true, "http", "127.0.0.1", 8080},
        {"HTTP://localhost/x", true, "http", "localhost", 80},
        // userinfo is not the host: this URL talks to evil.example
        {"https://platform.example@evil.example/x", true, "https", "evil.example", 443},
        {"file:///usr/share/rovanter/demo/api/scenario/1", true, "file", "", 0},
        {"evil.example/x", false, "", "", 0},
        {"//evil.example/x", false, "", "", 0},
        {"", false, "", "", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        auto origin = UrlOrigin::Parse(c.url);
        // ASSERT ends the test on a mismatch, so the lines below never read an empty result.
        ASSERT_EQ(origin.has_value(), c.valid);
        if (!c.valid) continue;
        EXPECT_EQ(origin->scheme, c.scheme);
        EXPECT_EQ(origin->host, c.host);
        EXPECT_EQ(origin->port, c.port);
    }
}

TEST(UrlOrigin, SameOriginNeedsSchemeHostAndPort) {
    EXPECT_TRUE(SameOrigin("https://p.example/a", "https://P.example:443/b"));
    EXPECT_FALSE(SameOrigin("https://p.example/a", "http://p.example/a"));
    EXPECT_FALSE(SameOrigin("https://p.example/a", "https://p.example:8443/a"));
    // Hosts are compared as text: both names may reach the same machine, yet they differ as
    // origins.
    EXPECT_FALSE(SameOrigin("http://127.0.0.1:1/a", "http://localhost:1/a"));
    EXPECT_FALSE(SameOrigin("https://p.example/a", "not a url"));
}

}  // namespace
}  // namespace Engine
