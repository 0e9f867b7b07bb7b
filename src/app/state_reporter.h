#pragma once

#include <nlohmann/json_fwd.hpp>

// A screen that adds its own fields to the `state` dump of the headless host. The screen
// layer (the running scene's child tagged kScreenTag, or its first child) is asked to fill `out`.
class StateReporter {
  public:
    virtual ~StateReporter() = default;
    virtual void describeState(nlohmann::json& out) const = 0;
};
