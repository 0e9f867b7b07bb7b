// What a player feels of loading: the frames that build, flip and end a stop drawn the way the
// window draws them, and texture memory at rest and at its peak while one screen or side
// hands over to the next; and the main menu after a visit to each screen it leads to.
#include <algorithm>
#include <unordered_map>
#include <vector>

#include "cases/cases.h"
#include "cases/report_helpers.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/texture.h"
#include "game/single_in_game.h"
#include "harness/game_probe.h"
#include "harness/game_session.h"
#include "harness/moments.h"
#include "harness/texture_census.h"
#include "layout/vq_scene_mgr.h"
#include "menus/about_screen.h"
#include "menus/main_menu.h"
#include "menus/records_screen.h"

namespace cases {

namespace {

using bench::Drawing;
using bench::GameSession;
namespace probe = bench::probe;

constexpr double kFrameBudget = 1.0 / 60;
// The second side at rest: its pictures shown, the flip's leftovers let go.
constexpr int kSecondSideRestFrames = 120;
constexpr int kMostFrames = 60 * 120;

double residentNow() {
    return double(engine::Texture::memoryBytes() + engine::Texture::deviceBytes());
}

std::string heldNow() {
    return bench::heldBeyondUse(bench::pictureHoldings(GameSession::instance().sdlRenderer()));
}

// Raises `peak` to the resident bytes now, noting what holds them when it is a new peak.
void notePeak(double* peak, std::vector<bench::PictureHolding>* held) {
    const double now = residentNow();
    if (now <= *peak) return;
    *peak = now;
    *held = bench::pictureHoldings(GameSession::instance().sdlRenderer());
}

// One stop from the press that leaves the last screen to its results.
struct StopStalls {
    double buildFrame = 0, firstFrame = 0, flipFrame = 0, resultsFrame = 0;
    std::vector<double> frames;  // every frame of the stop itself, first to results
    double firstSideRest = 0, firstSideUse = 0;
    double firstSideMemory = 0, firstSideDevice = 0;
    double secondSideRest = 0, secondSideUse = 0;
    double flipPeak = 0, bothSidesUse = 0;
    double entryPeak = 0, loadingAndFirstSideUse = 0;
    // What holds memory beyond its use at each moment (the census of the last such frame).
    std::string firstSideHeld, secondSideHeld;
    // The census at each peak, judged against both sets once they are known.
    std::vector<bench::PictureHolding> flipPeakHeld, entryPeakHeld;
    std::uint64_t readsOnDemand = 0;  // released copies read back in a frame
    std::unordered_map<std::uint64_t, std::size_t> bothSides, entrySets;
};

// Bytes of the textures the running (and pending) scenes draw, by texture.
std::unordered_map<std::uint64_t, std::size_t> inUse() {
    const auto used = bench::texturesInUse();
    return {used.begin(), used.end()};
}

double bytesOf(const std::unordered_map<std::uint64_t, std::size_t>& set) {
    double total = 0;
    for (const auto& entry : set) total += double(entry.second);
    return total;
}

bool playOneStop(StopStalls* out) {
    GameSession& session = GameSession::instance();
    session.setBotPlaying(true);
    session.draw(Drawing::Null);
    if (probe::game() && !session.runUntil([] { return probe::game() == nullptr; }, kMostFrames))
        return false;
    // From here every frame is drawn as the window draws it.
    session.draw(Drawing::Software);
    auto loading = inUse();
    double lastFrame = 0;
    const std::uint64_t readsBefore = engine::Texture::readsOnDemand();
    // For the peaks a screen's set is every picture it draws in its life, not only those of
    // the moment at rest: the spinning wheel or the fresh tire show for a while, and belong
    // to the side all the same. (At rest is judged against what that moment draws.)
    using PictureSet = std::unordered_map<std::uint64_t, std::size_t>;
    const auto add = [](PictureSet& set, const PictureSet& now) {
        set.insert(now.begin(), now.end());
    };
    for (int i = 0; !probe::game(); ++i) {
        if (i > kMostFrames) return false;
        if (probe::onScreen("QRN_Loading")) add(loading, inUse());
        notePeak(&out->entryPeak, &out->entryPeakHeld);
        out->buildFrame = lastFrame;
        lastFrame = session.frame();
    }
    out->firstFrame = lastFrame;
    out->frames.push_back(lastFrame);
    std::unordered_map<std::uint64_t, std::size_t> firstSide, secondSide;
    std::unordered_map<std::uint64_t, std::size_t> firstSideLife, secondSideLife;
    bool dropped = false;
    int sinceFlip = -1;
    while (!probe::resultsShown()) {
        if (int(out->frames.size()) > kMostFrames) return false;
        QRN_SingleInGame* g = probe::game();
        if (!g) return false;
        const bool flippedBefore = g->bFlippedSide;
        const PictureSet used = inUse();
        // The first side lasts until the flip: the new wheel shows from the drop on.
        if (sinceFlip < 0) add(firstSideLife, used);
        if (!dropped && !g->bDropJackPressed) {
            firstSide = used;
            out->firstSideRest = residentNow();
            out->firstSideMemory = double(engine::Texture::memoryBytes());
            out->firstSideDevice = double(engine::Texture::deviceBytes());
            out->firstSideHeld = heldNow();
            if (out->frames.size() < 60) notePeak(&out->entryPeak, &out->entryPeakHeld);
        }
        dropped = dropped || g->bDropJackPressed;
        if (dropped && sinceFlip < kSecondSideRestFrames)
            notePeak(&out->flipPeak, &out->flipPeakHeld);
        if (sinceFlip >= 0) add(secondSideLife, used);
        if (sinceFlip == kSecondSideRestFrames) {
            secondSide = used;
            out->secondSideRest = residentNow();
            out->secondSideHeld = heldNow();
        }
        const double seconds = session.frame();
        out->frames.push_back(seconds);
        if (sinceFlip >= 0) ++sinceFlip;
        if (!flippedBefore && probe::secondSide()) {
            out->flipFrame = seconds;
            sinceFlip = 0;
        }
    }
    out->resultsFrame = out->frames.back();
    out->readsOnDemand = engine::Texture::readsOnDemand() - readsBefore;
    session.draw(Drawing::Null);
    out->firstSideUse = bytesOf(firstSide);
    out->secondSideUse = bytesOf(secondSide);
    auto both = firstSideLife;
    both.insert(secondSideLife.begin(), secondSideLife.end());
    out->bothSidesUse = bytesOf(both);
    auto entry = loading;
    entry.insert(firstSideLife.begin(), firstSideLife.end());
    out->loadingAndFirstSideUse = bytesOf(entry);
    out->bothSides = both;
    out->entrySets = entry;
    return !secondSide.empty();
}

void reportSpread(benchmark::State& state, const std::string& name, std::vector<double> v,
                  double scale = 1) {
    std::sort(v.begin(), v.end());
    setCounter(state, name, v[v.size() / 2] * scale);
    setCounter(state, name + "_min", v.front() * scale);
    setCounter(state, name + "_max", v.back() * scale);
}

// The centre (design units) of a visible menu item of the running screen.
bool centreOfItem(int tag, engine::Vec2* centre) {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    engine::Node* layer =
        scene && !scene->getChildren().empty() ? scene->getChildren()[0].get() : nullptr;
    engine::Node* menu = layer ? layer->getChildByTag(VQEngine::VQSceneMgr::kMenuTag) : nullptr;
    auto* item = menu ? dynamic_cast<engine::MenuItem*>(menu->getChildByTag(tag)) : nullptr;
    if (!item) return false;
    const engine::Rect box = item->worldBoundingBox();
    *centre = engine::Vec2(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
    return true;
}

bool press(int tag, const char* nextScreen) {
    GameSession& session = GameSession::instance();
    engine::Vec2 centre;
    if (!centreOfItem(tag, &centre)) return false;
    session.fingerDown(centre);
    session.runFrames(1);
    session.fingerUp(centre);
    return session.runUntil([nextScreen] { return probe::onScreen(nextScreen); }, 120);
}

}  // namespace

void playedStopStalls(benchmark::State& state) {
    std::vector<StopStalls> stops;
    for (auto _ : state) {
        StopStalls stop;
        if (!playOneStop(&stop)) {
            state.SkipWithError("the stop did not finish");
            break;
        }
        state.SetIterationTime(stop.buildFrame + stop.firstFrame);
        stops.push_back(std::move(stop));
    }
    if (stops.empty()) return;
    std::vector<double> build, first, flip, results, median, worstOverMedian;
    std::vector<double> firstRest, secondRest, flipPeak, entryPeak;
    for (const StopStalls& s : stops) {
        const bench::SampleSummary frames = bench::summarize(s.frames);
        build.push_back(s.buildFrame);
        first.push_back(s.firstFrame);
        flip.push_back(s.flipFrame);
        results.push_back(s.resultsFrame);
        median.push_back(frames.median);
        worstOverMedian.push_back(frames.median > 0 ? frames.max / frames.median : 0);
        firstRest.push_back(s.firstSideUse > 0 ? s.firstSideRest / s.firstSideUse : 0);
        secondRest.push_back(s.secondSideUse > 0 ? s.secondSideRest / s.secondSideUse : 0);
        flipPeak.push_back(s.bothSidesUse > 0 ? s.flipPeak / s.bothSidesUse : 0);
        entryPeak.push_back(s.loadingAndFirstSideUse > 0 ? s.entryPeak / s.loadingAndFirstSideUse
                                                         : 0);
    }
    setCounter(state, "stops", double(stops.size()));
    setCounter(state, "frame_budget_us", kFrameBudget * 1e6);
    reportSpread(state, "build_frame_us", build, 1e6);
    reportSpread(state, "first_frame_us", first, 1e6);
    reportSpread(state, "flip_frame_us", flip, 1e6);
    reportSpread(state, "results_frame_us", results, 1e6);
    reportSpread(state, "median_frame_us", median, 1e6);
    reportSpread(state, "max_over_median", worstOverMedian);
    reportSpread(state, "first_side_rest_ratio", firstRest);
    reportSpread(state, "second_side_rest_ratio", secondRest);
    reportSpread(state, "flip_peak_over_both_sides", flipPeak);
    reportSpread(state, "entry_peak_over_both_screens", entryPeak);
    const StopStalls& last = stops.back();
    setCounter(state, "first_side_rest_bytes", last.firstSideRest);
    setCounter(state, "first_side_use_bytes", last.firstSideUse);
    setCounter(state, "first_side_memory_bytes", last.firstSideMemory);
    setCounter(state, "first_side_device_bytes", last.firstSideDevice);
    setCounter(state, "second_side_rest_bytes", last.secondSideRest);
    setCounter(state, "second_side_use_bytes", last.secondSideUse);
    setCounter(state, "flip_peak_bytes", last.flipPeak);
    setCounter(state, "both_sides_use_bytes", last.bothSidesUse);
    double reads = 0;
    for (const StopStalls& s : stops) reads += double(s.readsOnDemand);
    setCounter(state, "reads_on_demand", reads);
    // What holds memory beyond its use, in the last stop: one line a moment.
    state.SetLabel("first side at rest: " + last.firstSideHeld +
                   "|second side at rest: " + last.secondSideHeld +
                   "|flip peak: " + bench::heldBeyondUse(last.flipPeakHeld, &last.bothSides) +
                   "|entry peak: " + bench::heldBeyondUse(last.entryPeakHeld, &last.entrySets));
}

void menuAfterVisits(benchmark::State& state) {
    GameSession& session = GameSession::instance();
    for (auto _ : state) {
        session.setBotPlaying(true);
        const bool reached = bench::moments::mainMenu();
        session.setBotPlaying(false);
        if (!reached) {
            state.SkipWithError("the main menu never came");
            break;
        }
        session.runFrames(60);
        const bench::TextureCensus first = bench::takeTextureCensus();
        const bool visited = press(QRN_MainMenuOrvek::kTagAbout, "QRN_AboutOrvek") &&
                             press(QRN_AboutOrvek::kTagMainMenu, "QRN_MainMenuOrvek") &&
                             press(QRN_MainMenuOrvek::kTagRecords, "QRN_RecordsOrvek") &&
                             press(QRN_RecordsOrvek::kTagMainMenu, "QRN_MainMenuOrvek");
        if (!visited) {
            state.SkipWithError("a screen could not be visited");
            break;
        }
        session.runFrames(60);
        const bench::TextureCensus after = bench::takeTextureCensus();
        state.SetIterationTime(1e-6);
        setCounter(state, "first_resident_bytes", double(first.residentBytes));
        setCounter(state, "first_in_use_bytes", double(first.inUseBytes));
        setCounter(state, "resident_bytes", double(after.residentBytes));
        setCounter(state, "in_use_bytes", double(after.inUseBytes));
    }
    session.setBotPlaying(true);
}

}  // namespace cases
