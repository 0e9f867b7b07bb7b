#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "multiplayer/turn_state.h"
#include "multiplayer/turn_state_intake.h"

namespace {

using pitcrew::TurnState;

std::array<std::string, pitcrew::kTurnStateSize> javaParameters() {
    std::array<std::string, pitcrew::kTurnStateSize> p;
    for (std::size_t i = 0; i < p.size(); ++i) p[i] = "p" + std::to_string(i + 1);
    return p;
}

TEST(TurnStateOrder, EachJavaParameterLandsAtItsIndex) {
    struct Case {
        int parameter;
        std::size_t index;
    };
    const Case cases[] = {{1, 0}, {2, 1}, {13, 2}, {14, 3}, {15, 4},  {3, 5},   {4, 6},  {5, 7},
                          {6, 8}, {7, 9}, {8, 10}, {9, 11}, {10, 12}, {11, 13}, {12, 14}};
    const TurnState state = pitcrew::turnStateFromJavaOrder(javaParameters());
    ASSERT_EQ(state.size(), pitcrew::kTurnStateSize);
    for (const auto& c : cases)
        EXPECT_EQ(state[c.index], "p" + std::to_string(c.parameter)) << "index " << c.index;
}

TEST(TurnStateJson, ReadsFifteenStringsInJavaOrder) {
    nlohmann::json array = nlohmann::json::array();
    for (const auto& p : javaParameters()) array.push_back(p);
    array[13] = nullptr;  // a null Java string reads as empty
    TurnState state;
    std::string error;
    ASSERT_TRUE(pitcrew::parseTurnStateJson(array.dump(), state, error)) << error;
    std::array<std::string, pitcrew::kTurnStateSize> expected = javaParameters();
    expected[13].clear();
    EXPECT_EQ(state, pitcrew::turnStateFromJavaOrder(expected));
}

TEST(TurnStateJson, RejectsWhatIsNotFifteenStrings) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"[\"a\", ", "not valid JSON"},
        {"{\"a\": 1}", "expected a JSON array of 15 strings"},
        {"[\"a\", \"b\"]", "expected a JSON array of 15 strings"},
        {"[\"1\",\"2\",\"3\",\"4\",\"5\",\"6\",\"7\",\"8\",\"9\",\"10\",\"11\",12,\"13\",\"14\","
         "\"15\"]",
         "entry 12 is not a string"},
    };
    for (const auto& c : cases) {
        TurnState state = {"untouched"};
        std::string error;
        EXPECT_FALSE(pitcrew::parseTurnStateJson(c.text, state, error)) << c.text;
        EXPECT_EQ(error, c.error) << c.text;
        EXPECT_EQ(state, TurnState{"untouched"});
    }
}

}  // namespace
