/*
 * Turns a small JSON object into a ReplayCheck by copying its claims after checking their types.
 * The early returns for malformed input rely on the default outcome, Invalid.
 */
#include "stand_in_verifier.h"

#include <nlohmann/json.hpp>

namespace pitcrew::server {

ReplayCheck StandInVerifier::check(const std::string& replay) {
    ReplayCheck check;
    // The false turns parse exceptions off; bad text comes back as a discarded value.
    const auto json = nlohmann::json::parse(replay, nullptr, false);
    if (json.is_discarded() || !json.is_object() || !json.contains("build") ||
        !json["build"].is_string() || !json.contains("steps") ||
        !json["steps"].is_number_unsigned() || !json.contains("time") ||
        !json["time"].is_number() || !json.contains("finished") || !json["finished"].is_boolean()) {
        check.detail = "not a stand-in replay";
        return check;
    }
    // The bound keeps steps * 1000 within 64 bits in the conversion below.
    if (json["steps"].get<std::uint64_t>() > 1000000000ULL) {
        check.detail = "too many steps";
        return check;
    }
    if (json["build"] != kBuild) {
        check.outcome = ReplayCheck::Outcome::OtherBuild;
        return check;
    }
    // Whole milliseconds, rounded down: 60 steps give 1000 and 100 steps give 1666.
    check.simulatedMs = std::int64_t(json["steps"].get<std::uint64_t>() * 1000 / 60);
    check.timeSeconds = json["time"].get<double>();
    check.outcome = json["finished"].get<bool>() ? ReplayCheck::Outcome::Finished
                                                 : ReplayCheck::Outcome::NotFinished;
    return check;
}

}  // namespace pitcrew::server
