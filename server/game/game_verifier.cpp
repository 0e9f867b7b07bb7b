#include "game_verifier.h"

#include "engine/backend/sdl_resources.h"
#include "replay/replay.h"
#include "replay_verifier.h"

namespace pitcrew::server {
namespace {
// A match round is a normal stop (ePitGameType 0): not the tutorial, not a drill.
constexpr int kNormalStop = 0;
}  // namespace

GameVerifier::GameVerifier(std::string assetDir) : assetDir_(std::move(assetDir)) {
    // Picture sizes decide the objects' touch areas: the pictures are decoded as the game
    // decodes them.
    engine::installSdlResourceHooks();
}

std::string GameVerifier::build() const {
    return pitcrew::replayBuildId();
}

ReplayCheck GameVerifier::check(const std::string& replay) {
    pitcrew::VerifyOptions options;
    options.assetDir = assetDir_;
    pitcrew::VerifyResult result;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        result = pitcrew::verifyReplay(replay, options);
    }
    ReplayCheck check;
    check.detail = result.message;
    check.simulatedMs = std::int64_t(result.computedSteps) * 1000 / 60;
    switch (result.verdict) {
        case pitcrew::VerifyResult::Verdict::Equal:
            check.outcome = result.replay.gameType == kNormalStop
                                ? ReplayCheck::Outcome::Finished
                                : ReplayCheck::Outcome::NotFinished;
            check.timeSeconds = result.computed[0];
            break;
        case pitcrew::VerifyResult::Verdict::Different:
            // The replay says one time and its touches give another: the claim is reported
            // as it stands, and judged against what the game computed.
            check.outcome = ReplayCheck::Outcome::Finished;
            check.timeSeconds = result.computed[0];
            check.claimDiffers = true;
            break;
        case pitcrew::VerifyResult::Verdict::Unfinished:
            check.outcome = ReplayCheck::Outcome::NotFinished;
            break;
        case pitcrew::VerifyResult::Verdict::OtherBuild:
            check.outcome = ReplayCheck::Outcome::OtherBuild;
            break;
        case pitcrew::VerifyResult::Verdict::Unreadable:
            check.outcome = ReplayCheck::Outcome::Invalid;
            break;
    }
    return check;
}

}  // namespace pitcrew::server
