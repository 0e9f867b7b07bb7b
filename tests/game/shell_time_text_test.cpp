#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>

#include "state/shared_class.h"

namespace {

struct TimeCase {
    float seconds;
    const char* text;
};

class TimeText : public ::testing::TestWithParam<TimeCase> {};

TEST_P(TimeText, FormatsAndFitsItsBuffer) {
    const TimeCase& c = GetParam();
    EXPECT_EQ(QRN_SharedClass::convertToTime(c.seconds), c.text);

    char buffer[QRN_SharedClass::kTimeTextSize];
    std::memset(buffer, '#', sizeof buffer);
    QRN_SharedClass::convertToTime(buffer, sizeof buffer, c.seconds);
    EXPECT_STREQ(buffer, c.text);
    EXPECT_LE(std::strlen(buffer), 12u);
}

constexpr float kInf = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Times, TimeText,
    ::testing::Values(
        // Below a minute: two leading spaces, seconds and milliseconds.
        TimeCase{12.345f, "  12.345"}, TimeCase{0.5f, "  00.500"}, TimeCase{0.0f, "  00.000"},
        TimeCase{59.9995f, "  59.999"},  // milliseconds are cut, never rounded up to a minute
        // From a minute on: minutes, then seconds within the minute.
        TimeCase{60.0f, "1:00.000"}, TimeCase{75.5f, "1:15.500"}, TimeCase{600.25f, "10:00.250"},
        TimeCase{3600.0f, "60:00.000"}, TimeCase{1000000.0f, "16666:40.000"},
        // A time that was never measured.
        TimeCase{-1.0f, "  -1.000"},
        // Out of range: clamped to the empty-slot value either way.
        TimeCase{1e7f, "16666:40.000"}, TimeCase{3e38f, "16666:40.000"},
        TimeCase{kInf, "16666:40.000"}, TimeCase{-kInf, "  -40.000"}, TimeCase{-1e9f, "  -40.000"},
        // Not a number: a fixed placeholder.
        TimeCase{std::nanf(""), "--:--.---"}));

TEST(TimeTextBuffer, NeverWritesPastASmallBuffer) {
    char buffer[8];
    std::memset(buffer, '#', sizeof buffer);
    QRN_SharedClass::convertToTime(buffer, 5, 75.5f);
    EXPECT_STREQ(buffer, "1:15");
    EXPECT_EQ(buffer[5], '#');

    QRN_SharedClass::convertToTime(buffer, 0, 75.5f);
    EXPECT_STREQ(buffer, "1:15");
}

TEST(ConvertInt, DecimalDigitsAndNothingForNegatives) {
    const std::pair<int, const char*> cases[] = {
        {0, "0"}, {6, "6"}, {10, "10"}, {2147483647, "2147483647"}, {-1, ""}};
    for (const auto& [n, text] : cases) EXPECT_EQ(QRN_SharedClass::convertInt(n), text) << n;
}

}  // namespace
