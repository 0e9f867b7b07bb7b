/*
 * Swaps in replacement sinks for log and trace text and compares what reaches them with what was
 * passed in. The sinks outlast a single case, so the fixture takes out the current pair first and
 * gives it back afterwards. Cases either collect text through lambdas or capture the standard
 * streams to observe the defaults.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/log.h"

namespace core {
namespace {

// Puts both default destinations back however a case ends.
class LogTest : public ::testing::Test {
  protected:
    void TearDown() override {
        engine::setLogSink(std::move(oldLog_));
        engine::setTraceSink(std::move(oldTrace_));
    }
    // Initialised before the body runs: passing null selects the default and returns the sink that
    // was installed, which TearDown needs.
    engine::LogSink oldLog_ = engine::setLogSink(nullptr);
    engine::LogSink oldTrace_ = engine::setTraceSink(nullptr);
};

TEST_F(LogTest, SinksGetFormattedTextWithNothingAdded) {
    std::vector<std::string> lines, traces;
    engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
    engine::setTraceSink([&](const std::string& text) { traces.push_back(text); });
    // Long enough to expose truncation by a small formatting buffer.
    const std::string longText(5000, 'x');
    engine::log("senderTag : %d", 7);
    engine::log("%s", longText.c_str());
    engine::trace("snippet %s;", "a");
    EXPECT_EQ(lines, (std::vector<std::string>{"senderTag : 7", longText}));
    EXPECT_EQ(traces, (std::vector<std::string>{"snippet a;"}));
}

TEST_F(LogTest, DefaultsAreLinesOnStandardErrorAndRawTextOnStandardOutput) {
    ::testing::internal::CaptureStderr();
    engine::log("app %s", "pause");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "app pause\n");
    ::testing::internal::CaptureStdout();
    engine::trace("a%d", 1);
    // Trace adds no line break, so "a1" and "b\n" join into one line.
    engine::trace("b\n");
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "a1b\n");
}

TEST_F(LogTest, ReplacingASinkHandsBackTheOldOne) {
    int calls = 0;
    engine::setLogSink([&](const std::string&) { ++calls; });
    engine::LogSink previous = engine::setLogSink(nullptr);
    ASSERT_TRUE(previous);
    previous("direct");
    EXPECT_EQ(calls, 1);
    ::testing::internal::CaptureStderr();
    engine::log("back to stderr");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "back to stderr\n");
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace core
