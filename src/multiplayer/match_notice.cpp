/*
 * Keeps what the multiplayer manager last said about a match and puts it on the match screen.
 * deliverMatchNotice() cleans the text on the calling thread and queues the rest for the game
 * thread, where applyNotice() updates the one shared Notices and refreshScreen() passes it on. The
 * state is touched on that thread alone, so it needs no lock. A notice that comes while another
 * scene runs stays in the state, and the match screen asks for it when it is built.
 */
#include "multiplayer/match_notice.h"

#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "multiplayer/multiplayer_screen.h"
#include "multiplayer/turn_state.h"

namespace pitcrew {
namespace {

// Game thread only.
struct Notices {
    // Kept apart from the line, so that "online" brings back whatever was being said before the
    // connection went.
    bool connectionLost = false;
    std::string line;  // what the manager said last, as shown
    MatchWinner winner = MatchWinner::kUnknown;
};
Notices& notices() {
    static Notices* const state = new Notices();
    return *state;
}

bool applyNotice(const std::string& kind, const std::string& detail) {
    Notices& n = notices();
    if (kind == "offline") {
        n.connectionLost = true;
    } else if (kind == "online") {
        n.connectionLost = false;
    } else if (kind == "searching") {
        n.line = "Looking for an opponent...";
    } else if (kind == "invite") {
        n.line = "Invite code: " + detail;
    } else if (kind == "joining") {
        n.line = "Joining " + detail + "...";
    } else if (kind == "message") {
        n.line = detail;
    } else if (kind == "result") {
        // An unexpected word counts as kUnknown, which lets the turn line fall back on the totals.
        n.winner = detail == "you"        ? MatchWinner::kOwn
                   : detail == "opponent" ? MatchWinner::kOpponent
                   : detail == "none"     ? MatchWinner::kNobody
                                          : MatchWinner::kUnknown;
    } else if (kind == "clear") {
        n.line.clear();
    } else {
        return false;
    }
    return true;
}

// The turn line is redone just for a "result", the one kind that changes the winner it names.
void refreshScreen(bool turnLineToo) {
    auto* scene = engine::Director::instance().getRunningScene();
    if (auto* screen = scene ? dynamic_cast<QRN_Multiplayer*>(
                                   scene->getChildByTag(QRN_Multiplayer::kScreenTag))
                             : nullptr) {
        screen->showNotice(matchNoticeText());
        if (turnLineToo) screen->showStoredTurnLine();
    }
}

}  // namespace

void deliverMatchNotice(const std::string& kind, const std::string& detail) {
    // From another program: text the game can show, no longer than a label can.
    std::string shownDetail = boundedText(validUtf8(detail), 32);
    // Both texts are captured by value, since the caller's strings may be gone when this runs.
    engine::Director::instance().runOnGameThread(
        [kind = validUtf8(kind), detail = std::move(shownDetail)] {
            if (!applyNotice(kind, detail)) {
                engine::log("match notice dropped: unknown kind \"%s\"",
                            forLog(boundedText(kind)).c_str());
                return;
            }
            refreshScreen(kind == "result");
        });
}

std::string matchNoticeText() {
    const Notices& n = notices();
    return n.connectionLost ? "Connection lost: retrying..." : n.line;
}

void turnStateArrived(TurnHolder holder) {
    notices().line.clear();
    // A state with no turn holder belongs to a finished match, so a winner announced before it is
    // kept.
    if (holder != TurnHolder::kNobody) notices().winner = MatchWinner::kUnknown;
}

MatchWinner announcedWinner() {
    return notices().winner;
}

void clearMatchNotices() {
    notices() = Notices();
}

}  // namespace pitcrew
