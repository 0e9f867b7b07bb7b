// Turn states from the multiplayer manager: the JSON form the script runner reads and raw
// strings as any caller may hand them over, delivered from another thread to a running
// multiplayer screen, fresh or rebuilt after a turn.
#include <memory>
#include <string>
#include <thread>

#include "app/state_report.h"
#include "engine/audio.h"
#include "engine/backend/fixed_step.h"
#include "engine/backend/null_renderer.h"
#include "engine/backend/recording_audio.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/renderer.h"
#include "engine/scene.h"
#include "engine/settings.h"
#include "fuzz_support.h"
#include "multiplayer/multiplayer_screen.h"
#include "multiplayer/turn_state_intake.h"
#include "state/shared_class.h"
#include "targets.h"

namespace pitcrew::fuzz {
namespace {

constexpr float kFrame = engine::kFixedFrameTime;
// The first byte says how the rest is read.
constexpr std::uint8_t kRawStrings = 1;  // else the rest is the JSON array of a `turn` line
constexpr std::uint8_t kAfterATurn = 2;  // the screen is the one rebuilt at the end of a turn
constexpr std::uint8_t kTwice = 4;

void prepare() {
    static const bool ready = [] {
        quietLog();
        engine::Audio::setInstance(std::make_unique<engine::RecordingAudio>());
        static engine::NullRenderer renderer;
        engine::Director::instance().setRenderer(&renderer);
        return true;
    }();
    (void)ready;
    engine::FileUtils::instance().setAssetRoot(assetDir());
}

TurnState rawStrings(const std::string& text) {
    TurnState state(1);
    for (char c : text) {
        if (c == '\0')
            state.emplace_back();
        else
            state.back() += c;
    }
    return state;
}

std::string shownOwnName() {
    auto* scene = engine::Director::instance().getRunningScene();
    auto* screen = scene ? scene->getChildByTag(QRN_Multiplayer::kScreenTag) : nullptr;
    if (!screen) return {};
    for (const auto& child : screen->getChildren())
        if (auto* label = child->getChildByTag(QRN_Multiplayer::kOwnNameTag))
            if (auto* text = dynamic_cast<engine::TextLabel*>(label)) return text->getString();
    return {};
}

}  // namespace

void turnState(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    prepare();
    const std::uint8_t how = data[0];
    const std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);

    engine::Director& director = engine::Director::instance();
    engine::Settings::instance().open("");  // in memory, empty: every input starts alike
    QRN_SharedClass::sharedInstance()->isMultiplayer = (how & kAfterATurn) != 0;
    director.replaceScene(QRN_Multiplayer::scene());
    director.mainLoop(kFrame);

    TurnState state;
    if (how & kRawStrings) {
        state = rawStrings(rest);
    } else {
        std::string error;
        if (!parseTurnStateJson(rest, state, error)) {
            require(!error.empty(), "a turn that does not parse says why");
            return;
        }
        require(state.size() == kTurnStateSize, "a turn that parses has fifteen strings");
    }
    for (int i = 0; i < ((how & kTwice) ? 2 : 1); ++i)
        std::thread([state] { deliverTurnState(state); }).join();
    director.mainLoop(kFrame);

    if (state.size() == kTurnStateSize) {
        const std::string stored = engine::Settings::instance().getString("userName", "");
        require(shownOwnName() == stored, "the own name shows as it is stored");
    }
    // The state line must always be writable, whatever the names hold.
    describeState().dump(-1, ' ', false, nlohmann::json::error_handler_t::strict);
}

}  // namespace pitcrew::fuzz
