/*
 * Checks that only complete http and https addresses count as web links and that the desktop
 * opener starts its program for nothing else.
 */
#include "engine/platform/url_opener.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {
using Engine::DesktopUrlOpener;
using Engine::IsWebUrl;

TEST(UrlOpener, OnlyWebLinksAreHandedOn) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://example.org/a?b=c#d", true},
        {"http://example.org", true},
        {"HtTpS://EXAMPLE.org", true},
        {"https://", false},
        {"ftp://example.org", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"mailto:a@example.org", false},
        {"--help", false},
        {" https://example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {std::string("https://example.org/\0x", 22), false},
        {"", false},
    };
    for (const auto& [url, web] : cases) EXPECT_EQ(IsWebUrl(url), web) << url;
}

TEST(UrlOpener, TheDesktopOpenerStartsItsProgramOnlyForWebLinks) {
    // The program true exits with success whatever it is given, so no browser opens.
    DesktopUrlOpener opener("true");
    EXPECT_TRUE(opener.Open("https://example.org"));
    EXPECT_FALSE(opener.Open("file:///etc/passwd")) << "refused before anything starts";
    DesktopUrlOpener missing("rovanter-no-such-program");
    EXPECT_FALSE(missing.Open("https://example.org"));
}

}  // namespace
