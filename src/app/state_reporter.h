#pragma once

#include <nlohmann/json.hpp>

// A screen that adds its own fields to the `state` dump of the headless host. The screen
// layer (the running scene's child with tag 1, or its first child) is asked to fill `out`.
class StateReporter {
  public:
    virtual ~StateReporter() = default;
    virtual void describeState(nlohmann::json& out) const = 0;
};
