/*
 * Checks that log lines reach the innermost live capture in the order they were written, and that
 * with no capture installed a line goes to standard error.
 */
#include "engine/core/log.h"

#include <gtest/gtest.h>

namespace {
using Engine::LogCapture;
using Engine::LogLevel;

TEST(Log, CaptureKeepsLevelsAndExactTexts) {
    LogCapture capture;
    Engine::Log::Info("[StartInit] Start Session Download");
    Engine::Log::Warning("careful");
    Engine::Log::Error("broken");
    std::vector<Engine::LogLine> expected{{LogLevel::Info, "[StartInit] Start Session Download"},
                                          {LogLevel::Warning, "careful"},
                                          {LogLevel::Error, "broken"}};
    EXPECT_EQ(capture.Lines(), expected);
}

TEST(Log, NestedCapturesRestoreTheOuterOne) {
    LogCapture outer;
    {
        // Its scope ends before the next Info call, and that destruction is what puts the outer
        // capture back in charge.
        LogCapture inner;
        Engine::Log::Info("inner");
        EXPECT_TRUE(inner.Contains(LogLevel::Info, "inner"));
    }
    Engine::Log::Info("outer");
    EXPECT_FALSE(outer.ContainsSubstring("inner"));
    EXPECT_TRUE(outer.Contains(LogLevel::Info, "outer"));
}

TEST(Log, DefaultSinkWritesBracketedLevel) {
    testing::internal::CaptureStderr();
    Engine::Log::Warning("low battery");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "[warning] low battery\n");
}

}  // namespace

namespace {
TEST(Log, ForwardingCapturePassesLinesToTheOuterOne) {
    Engine::LogCapture outer;
    {
        // Passing true makes this capture hand lines on as well; one built without the argument
        // keeps them from the outer capture.
        Engine::LogCapture inner(true);
        Engine::Log::Error("both see it");
    }
    EXPECT_TRUE(outer.Contains(Engine::LogLevel::Error, "both see it"));
}
}  // namespace
