// pitcrew.wasm: the game in a browser page. The page (index.html, page.js) loads it, keeps
// the saves in the browser's storage and tells it when it goes out of sight; this file
// starts the game on the page's canvas and gives the page its few entry points.
#include <emscripten.h>

#include <memory>
#include <string>

#include "app/app_entry.h"
#include "app/game_application.h"
#include "app/state_report.h"
#include "engine/audio.h"
#include "engine/backend/sdl_audio.h"
#include "engine/backend/sdl_resources.h"
#include "engine/backend/web_window.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/settings.h"
#include "engine/web.h"
#include "multiplayer/match_notice.h"
#include "multiplayer/turn_state_intake.h"

// Empty; see sdl_js_deps.js.
extern "C" void pitcrew_link_sdl_helpers();

namespace {

// Where the page's loader puts the asset package and mounts the browser's storage.
constexpr const char* kAssetDir = "/assets";
constexpr const char* kSettingsPath = "/persist/settings.json";
// Liberation Sans, metric-compatible with Arial (hosts/web/CMakeLists.txt packs it).
constexpr const char* kShippedFace = "system-fonts/LiberationSans-Regular.ttf";

std::unique_ptr<engine::WebWindow> theWindow;

void frameDrawn() {
    static bool first = true;
    if (first) {
        first = false;
        EM_ASM({
            if (Module.onFirstFrame) Module.onFirstFrame();
        });
    }
}

// Each save on disk is copied to the browser's storage by the page.
void settingsSaved() {
    EM_ASM({
        if (Module.onSettingsWritten) Module.onSettingsWritten();
    });
}

void gameEnded() {
    EM_ASM({
        if (Module.onGameEnded) Module.onGameEnded();
    });
}

bool openInNewTab(const std::string& url) {
    return EM_ASM_INT({ return Module.openAddress(UTF8ToString($0)) ? 1 : 0; }, url.c_str()) != 0;
}

}  // namespace

extern "C" {

// The test hook's `state`: the same JSON object the headless host prints for `state`.
EMSCRIPTEN_KEEPALIVE const char* pitcrew_state_json() {
    static std::string text;
    text = pitcrew::describeState().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return text.c_str();
}

// Touches handed to the game so far, for the test hook.
EMSCRIPTEN_KEEPALIVE const char* pitcrew_touch_counts() {
    static std::string text;
    engine::TouchCounts c = theWindow ? theWindow->touchCounts() : engine::TouchCounts{};
    text = nlohmann::json{{"began", c.began},
                          {"ended", c.ended},
                          {"cancelled", c.cancelled},
                          {"active", c.active}}
               .dump();
    return text.c_str();
}

// Turns of the frame loop and frames drawn, for the test hook.
EMSCRIPTEN_KEEPALIVE const char* pitcrew_frame_counts() {
    static std::string text;
    engine::FrameCounts c = theWindow ? theWindow->frameCounts() : engine::FrameCounts{};
    text = nlohmann::json{{"turns", c.turns}, {"drawn", c.drawn}}.dump();
    return text.c_str();
}

// The multiplayer manager's turn state: a JSON array of the fifteen strings in the Java
// callback's parameter order.
EMSCRIPTEN_KEEPALIVE void pitcrew_turn_state(const char* json) {
    pitcrew::TurnState state;
    std::string error;
    if (!pitcrew::parseTurnStateJson(json ? json : "", state, error)) {
        engine::log("turn state from the page dropped: %s", error.c_str());
        return;
    }
    pitcrew::deliverTurnState(std::move(state));
}

// The multiplayer manager's word on the match beside its turn states (match_notice.h).
EMSCRIPTEN_KEEPALIVE void pitcrew_match_notice(const char* kind, const char* detail) {
    pitcrew::deliverMatchNotice(kind ? kind : "", detail ? detail : "");
}

EMSCRIPTEN_KEEPALIVE void pitcrew_set_background(int away) {
    if (theWindow) theWindow->setBackground(away != 0);
}

EMSCRIPTEN_KEEPALIVE void pitcrew_cancel_finger(double fingerId) {
    if (theWindow) theWindow->cancelFinger(long(fingerId));
}

}  // extern "C"

int main() {
    pitcrew_link_sdl_helpers();
    // Pictures through SDL_image; system fonts through the face shipped with the assets (a
    // page has no font folder to look in, and every family maps to it).
    engine::installSdlResourceHooks([](const std::string&, std::string* file, std::string*) {
        *file = engine::FileUtils::instance().fullPath(kShippedFace);
        return true;
    });
    engine::FileUtils::instance().setAssetRoot(kAssetDir);
    // The package's pictures are lossless WebP, a third smaller than the PNGs they replace.
    engine::FileUtils::instance().setStandIn(".png", ".webp");
    engine::Settings::instance().open(kSettingsPath);
    engine::Settings::instance().setSavedListener(settingsSaved);
    engine::setUrlOpener(openInNewTab);
    // The browser starts sound only after a touch; until the page resumes it the mixer
    // plays into a suspended context, silently.
    engine::installAudio(false);

    std::string error;
    // The pictures are made for the design size: a backing store finer than that would show
    // nothing more, and a phone at three device pixels per CSS pixel would fill 3.4 times the
    // pixels a frame.
    const engine::ContentDensity density{GameApplication::kDesignWidth,
                                         GameApplication::kDesignHeight, 1};
    theWindow = engine::WebWindow::create("Pit Crew", &error, density);
    if (!theWindow) {
        engine::log("web: cannot draw on the page: %s", error.c_str());
        EM_ASM({ Module.onStartFailed(UTF8ToString($0)); }, error.c_str());
        return 1;
    }
    theWindow->start([](int w, int h) { pitcrew::rendererStarted(w, h); }, frameDrawn, gameEnded);
    EM_ASM({ Module.onGameStarted(); });
    return 0;
}
