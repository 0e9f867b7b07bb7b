/*
 * Runs two-player matches of five rounds on top of the store, from sign-up and pairing by queue or
 * invite to the final result. A round goes from startRound, which issues a token, to uploadReplay,
 * which spends it and stores a verification job, and on to runJob and finishJob, which judge the
 * replay and advance the match. verifyWaitingJob takes up jobs whose lease ran out, and sweep ends
 * matches past their deadline. Match state lives in the tables; a match's row is locked before it
 * is changed, and its events are written in the same transaction.
 */
#include "match_service.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>
#include <vector>

#include "api_error.h"
#include "secrets.h"
#include "state/shared_class.h"

namespace pitcrew::server {
namespace {

// Used for the round list of a view, the totals and the last round in finishJob, so all three
// change together.
constexpr int kRounds = 5;
constexpr std::size_t kTokenSecretLength = 43;  // 32 bytes in base64url
// Limits only the finished matches in listMatches; active ones are all listed.
constexpr int kLastMatchesOver = 20;
// Time a real stop may seem to gain on the server's clock: its steps and the rounding of
// frame times.
constexpr std::int64_t kRealTimeAllowanceMs = 2000;
constexpr double kRealTimeAllowanceShare = 0.02;

const char kDefaultName[] = "Player";

// Leaves by exception, so inside a transact or read callback nothing after the call runs. The code
// is the short name of the error, the last argument its explanation.
[[noreturn]] void refuse(int status, const char* code, const std::string& why) {
    throw ApiError(status, code, why);
}

// The milliseconds a time text shows ("%d:%02d.%03d" or "  %02d.%03d"), so a round's time in
// figures and in text never disagree.
std::int64_t millisecondsOfText(const std::string& text) {
    int minutes = 0, seconds = 0, millis = 0;
    // "1:02.345" fills all three fields and gives (60 + 2) * 1000 + 345 = 62345. The figures after
    // the point are read as a plain number, so the result is right only for exactly three digits:
    // "070" is 70 ms.
    if (std::sscanf(text.c_str(), "%d:%d.%d", &minutes, &seconds, &millis) == 3)
        return (std::int64_t(minutes) * 60 + seconds) * 1000 + millis;
    // For "  42.070" the first format stops at the missing colon with one field read, and this one
    // gives 42070. The leading spaces are skipped by %d.
    if (std::sscanf(text.c_str(), "%d.%d", &seconds, &millis) == 2)
        return std::int64_t(seconds) * 1000 + millis;
    // No real time is negative, so finishJob can treat this as a replay that was not finished.
    return -1;
}

// Events of one transaction, written at its end, players in a fixed order so two
// transactions never wait on each other's player rows the other way round.
class EventBatch {
  public:
    // Only collects. An event exists for the player once write() has stored it, so each
    // transaction that adds events must call write() before it ends.
    void add(const std::string& player, Json event) {
        events_.emplace_back(player, std::move(event));
    }

    void write(SqlTransaction& tx, std::int64_t now) {
        // A stable sort keeps the order in which one player's events were added, so their sequence
        // numbers follow it: match_started comes before your_turn.
        std::stable_sort(events_.begin(), events_.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& [player, event] : events_) {
            // The number comes from the player's own row, whose update makes other transactions
            // for that player wait. Numbers are therefore unique per player and rise by one, which
            // events() needs to notice a gap.
            const SqlRows seq = tx.exec(
                "UPDATE players SET last_event_seq = last_event_seq + 1 WHERE id = $1 "
                "RETURNING last_event_seq",
                {player});
            tx.exec("INSERT INTO events (player_id, seq, at_ms, body) VALUES ($1, $2, $3, $4)",
                    {player, seq.at(0).integer(0), now, event.dump()});
        }
        // The list is sorted by player, so comparing with the previous one is enough to notify
        // each player once, however many events they got.
        std::string last;
        for (const auto& [player, event] : events_) {
            if (player == last) continue;
            tx.notify(MatchService::kEventsChannel, player);
            last = player;
        }
        events_.clear();
    }

  private:
    std::vector<std::pair<std::string, Json>> events_;
};

Json matchEvent(const char* kind, const std::string& match) {
    return Json{{"kind", kind}, {"match_id", match}};
}

// A match row as read by kMatchColumns.
struct MatchRow {
    // Player ids in a and b; winner is one of them, or empty for a draw, a match nobody won, or
    // one still running.
    std::string id, kind, a, b, state;
    int round = 0;
    std::int64_t roundOpenedAt = 0, createdAt = 0;
    std::optional<std::string> winner, reason;

    bool has(const std::string& player) const { return player == a || player == b; }
    // Expects one of the two players: for any other id it would return a. The reference points
    // into this row, so the row must outlive it.
    const std::string& other(const std::string& player) const { return player == a ? b : a; }
};

// matchRow() reads these by position, so a column added or moved here must be changed there too.
const char kMatchColumns[] =
    "id, kind, player_a, player_b, state, round, round_opened_at_ms, created_at_ms, winner, "
    "end_reason";

MatchRow matchRow(const SqlRow& r) {
    MatchRow m;
    m.id = r.text(0);
    m.kind = r.text(1);
    m.a = r.text(2);
    m.b = r.text(3);
    m.state = r.text(4);
    m.round = int(r.integer(5));
    m.roundOpenedAt = r.integer(6);
    m.createdAt = r.integer(7);
    // Winner and end reason stay NULL while the match is active, and a match that is over can
    // still have no winner.
    if (!r.isNull(8)) m.winner = r.text(8);
    if (!r.isNull(9)) m.reason = r.text(9);
    return m;
}

// The match `id` with `player` in it, its row locked for the rest of the transaction.
MatchRow lockedMatch(SqlDatabase& db, SqlTransaction& tx, const std::string& player,
                     const std::string& id, bool lock = true) {
    // A malformed id is turned away before any query, with the same code as an id that does not
    // exist.
    if (!isLowerHex(id, 32)) refuse(404, "match_unknown", "malformed match id");
    const SqlRows rows =
        tx.exec(std::string("SELECT ") + kMatchColumns + " FROM matches WHERE id = $1" +
                    (lock ? db.forUpdate() : std::string()),
                {id});
    if (rows.empty()) refuse(404, "match_unknown", "no match " + id);
    MatchRow m = matchRow(rows[0]);
    // Someone outside the match gets the same status and code as for an unknown match, so the code
    // does not tell them that it exists.
    if (!m.has(player)) refuse(404, "match_unknown", "player not in match " + id);
    return m;
}

// One player's part in one round. The state is playing once a token is issued, verifying after the
// upload, and played once accepted. There is no entry for a round not started or one whose replay
// was refused, and times are set only when it is played.
struct RoundSide {
    std::string state;
    std::optional<std::int64_t> timeMs;
    std::optional<std::string> timeText;
};
using RoundSides = std::map<std::pair<int, std::string>, RoundSide>;

// Reads all rounds of the match in one query, keyed by round and player id. It is a snapshot:
// changes made to the rounds afterwards, even in the same transaction, need a new call.
RoundSides roundSides(SqlTransaction& tx, const std::string& match) {
    RoundSides sides;
    for (const auto& r : tx.exec(
             "SELECT round, player_id, state, time_ms, time_text FROM rounds WHERE match_id = $1",
             {match})) {
        RoundSide side{r.text(2), r.optionalInteger(3), std::nullopt};
        if (!r.isNull(4)) side.timeText = r.text(4);
        sides[{int(r.integer(0)), r.text(1)}] = side;
    }
    return sides;
}

std::string playerName(SqlTransaction& tx, const std::string& player) {
    const SqlRows rows = tx.exec("SELECT name FROM players WHERE id = $1", {player});
    return rows.empty() ? std::string(kDefaultName) : rows[0].text(0);
}

// Counts the player on either side of the match. Run it inside the transaction that acts on the
// answer.
int countActiveMatches(SqlTransaction& tx, const std::string& player) {
    return int(tx.exec("SELECT COUNT(*) FROM matches WHERE state = 'active' AND (player_a = $1 "
                       "OR player_b = $1)",
                       {player})
                   .at(0)
                   .integer(0));
}

// Totals of the five rounds for both players; none unless every round has both times.
std::optional<std::pair<std::int64_t, std::int64_t>> totals(const RoundSides& sides,
                                                            const MatchRow& m) {
    // Rounds of 60000 and 61000 ms for player_a add up to 121000 so far. One missing time makes
    // the whole result empty, so a partial sum is never compared.
    std::int64_t a = 0, b = 0;
    for (int n = 1; n <= kRounds; ++n) {
        const auto sa = sides.find({n, m.a}), sb = sides.find({n, m.b});
        if (sa == sides.end() || sb == sides.end() || !sa->second.timeMs || !sb->second.timeMs)
            return std::nullopt;
        a += *sa->second.timeMs;
        b += *sb->second.timeMs;
    }
    return std::make_pair(a, b);
}

// Gives JSON null for an active match, and otherwise the outcome as seen by the viewer. Totals
// stay null unless the match was decided by its rounds, since a match given up or forfeited may
// lack times.
Json resultView(const MatchRow& m, const RoundSides& sides, const std::string& viewer) {
    if (m.state != "over") return nullptr;
    Json result;
    result["winner"] = !m.winner ? "none" : *m.winner == viewer ? "you" : "opponent";
    result["reason"] = m.reason.value_or("rounds");
    result["your_total_ms"] = nullptr;
    result["opponent_total_ms"] = nullptr;
    if (m.reason == std::optional<std::string>("rounds")) {
        if (const auto t = totals(sides, m)) {
            // totals() returns player_a first, so the pair is swapped for a viewer who is
            // player_b.
            result["your_total_ms"] = viewer == m.a ? t->first : t->second;
            result["opponent_total_ms"] = viewer == m.a ? t->second : t->first;
        }
    }
    return result;
}

// With `opponent` set, a round that is playing or verifying is reported as unplayed, so the viewer
// learns nothing until it is accepted. The player's own side shows the true state.
Json sideView(const RoundSides& sides, int round, const std::string& player, bool showTime,
              bool opponent) {
    const auto found = sides.find({round, player});
    Json side;
    if (found == sides.end()) {
        side["state"] = "unplayed";
        return side;
    }
    const RoundSide& s = found->second;
    side["state"] = opponent && s.state != "played" ? "unplayed" : s.state;
    // Times are left out, not set to null, when they may not be shown.
    if (s.state == "played" && showTime) {
        side["time_ms"] = s.timeMs.value_or(0);
        side["time_text"] = s.timeText.value_or("");
    }
    return side;
}

// Builds the match as one player sees it. It reads rounds and names through the given transaction,
// so changes made earlier in it are included, while the state, round and winner come from `m`,
// which the caller must keep current.
Json matchView(SqlTransaction& tx, const MatchRow& m, const std::string& viewer,
               const MatchRules& rules) {
    const RoundSides sides = roundSides(tx, m.id);
    const std::string& opponent = m.other(viewer);
    const bool active = m.state == "active";
    Json rounds = Json::array();
    for (int n = 1; n <= kRounds; ++n) {
        const auto mine = sides.find({n, viewer});
        // The opponent's time for a round appears only after the viewer's own replay for it was
        // accepted, so nobody knows the time to beat while playing.
        const bool iPlayed = mine != sides.end() && mine->second.state == "played";
        rounds.push_back({{"round", n},
                          {"you", sideView(sides, n, viewer, true, false)},
                          {"opponent", sideView(sides, n, opponent, iPlayed, true)}});
    }
    const auto open = sides.find({m.round, viewer});
    // It stays the viewer's turn while a token is issued but unused. An upload under verification
    // ends the turn, and a refusal brings it back because finishJob deletes the row.
    const bool yourTurn = active && (open == sides.end() || open->second.state == "playing");
    Json view = {
        {"match_id", m.id},
        {"kind", m.kind},
        {"state", m.state},
        {"created_at_ms", m.createdAt},
        {"you", {{"player_id", viewer}, {"name", playerName(tx, viewer)}}},
        {"opponent", {{"player_id", opponent}, {"name", playerName(tx, opponent)}}},
        {"round", active ? Json(m.round) : Json(nullptr)},
        {"your_turn", yourTurn},
        {"deadline_at_ms", active ? Json(m.roundOpenedAt + rules.turnDeadlineMs) : Json(nullptr)},
        {"rounds", rounds},
        {"result", resultView(m, sides, viewer)},
    };
    return view;
}

// The id is made here and the match starts active in round 1, with its deadline counted from
// `now`. The returned row mirrors the insert, so callers can build a view without reading it back.
// Both players may play the round at once, so both are told it is their turn.
MatchRow createMatch(SqlTransaction& tx, const std::string& kind, const std::string& a,
                     const std::string& b, std::int64_t now, EventBatch& events) {
    MatchRow m;
    m.id = randomId();
    m.kind = kind;
    m.a = a;
    m.b = b;
    m.state = "active";
    m.round = 1;
    m.roundOpenedAt = now;
    m.createdAt = now;
    tx.exec(
        "INSERT INTO matches (id, kind, player_a, player_b, state, round, round_opened_at_ms, "
        "created_at_ms) VALUES ($1, $2, $3, $4, 'active', 1, $5, $5)",
        {m.id, kind, a, b, now});
    for (const std::string* p : {&a, &b}) {
        events.add(*p, matchEvent("match_started", m.id));
        Json turn = matchEvent("your_turn", m.id);
        turn["round"] = 1;
        events.add(*p, turn);
    }
    return m;
}

// The caller must hold the match's row lock and have seen that it is active, since nothing here
// checks it. An empty winner is stored as NULL.
void endMatch(SqlTransaction& tx, MatchRow& m, const std::optional<std::string>& winner,
              const char* reason, std::int64_t now, EventBatch& events, const MatchRules& rules) {
    tx.exec(
        "UPDATE matches SET state = 'over', ended_at_ms = $2, winner = $3, end_reason = $4 "
        "WHERE id = $1",
        {m.id, now, winner ? SqlParam(*winner) : SqlParam(nullptr), std::string(reason)});
    // The row in memory has to follow the table before matchView is called below: resultView
    // returns null for any state but over. Callers also use the updated `m` for their own answer.
    m.state = "over";
    m.winner = winner;
    m.reason = std::string(reason);
    for (const std::string* p : {&m.a, &m.b}) {
        Json over = matchEvent("match_over", m.id);
        // Built once per player, because winner and totals are worded from the viewer's side.
        over["result"] = matchView(tx, m, *p, rules)["result"];
        events.add(*p, over);
    }
}

void checkActiveMatchRoom(SqlTransaction& tx, const std::string& player, const MatchRules& rules) {
    // A player already at the limit is refused, so the new match would at most bring them up to
    // it.
    if (countActiveMatches(tx, player) >= rules.activeMatches)
        refuse(409, "too_many_matches", "player " + player + " has too many active matches");
}

// Changes only a to z, so a code typed in small letters finds one stored in capitals. Other bytes
// pass unchanged and simply match nothing.
std::string normalizedCode(const std::string& code) {
    std::string upper;
    for (char c : code) upper += (c >= 'a' && c <= 'z') ? char(c - 'a' + 'A') : c;
    return upper;
}

// The host comes from the request and ends up in a link. Only characters of names, IPv4 addresses,
// bracketed IPv6 addresses and ports pass; a slash, space, @ or quote does not. The shape itself
// is not checked.
bool isValidHost(const std::string& host) {
    if (host.empty() || host.size() > 255) return false;
    for (char c : host)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
              c == '.' || c == '-' || c == ':' || c == '[' || c == ']'))
            return false;
    return true;
}

}  // namespace

// What runJob passes back to uploadReplay. The times mean something only for accepted, and the
// verdict only for refused.
struct MatchService::JobResult {
    std::string state;  // accepted, refused, taken (still being verified)
    std::string verdict;
    int round = 0;
    std::int64_t timeMs = 0;
    std::string timeText;
};

// Times stored or compared here all come from clockMs, in milliseconds, so a caller can supply its
// own clock. The instance id is recorded as taken_by on the jobs this service claims.
MatchService::MatchService(SqlDatabase& database, ReplayVerifier& verifier, MatchRules rules,
                           std::string instanceId, std::function<std::int64_t()> clockMs)
    : db_(database),
      verifier_(verifier),
      rules_(std::move(rules)),
      instanceId_(std::move(instanceId)),
      clock_(std::move(clockMs)) {}

ServiceAnswer MatchService::createPlayer(const std::optional<std::string>& name) {
    if (name && !isValidName(*name)) refuse(400, "name_invalid", "display name out of bounds");
    const std::string id = randomId();
    // The id in front lets authenticate() find the row without searching by secret.
    const std::string token = id + "." + randomSecret();
    const std::string shown = name.value_or(kDefaultName);
    const std::int64_t now = clock_();
    db_.transact([&](SqlTransaction& tx) {
        // The table gets only the hash of the whole token, so the token itself can be handed out
        // just this once, in the answer.
        tx.exec("INSERT INTO players (id, token_hash, name, created_at_ms) VALUES ($1, $2, $3, $4)",
                {id, sha256Hex(token), shown, now});
    });
    return {200, {{"player_id", id}, {"token", token}, {"name", shown}}};
}

std::string MatchService::authenticate(const std::string& token) {
    // A token is 32 hex digits, a dot and 43 characters, 76 in all. Checking this first means a
    // malformed one never reaches the store, and that the first 32 characters are a usable id.
    const auto dot = token.find('.');
    if (dot != 32 || token.size() != 33 + kTokenSecretLength ||
        !isLowerHex(token.substr(0, 32), 32))
        refuse(401, "unauthorized", "malformed token");
    const std::string player = token.substr(0, 32);
    std::optional<std::string> hash;
    db_.read([&](SqlTransaction& tx) {
        const SqlRows rows = tx.exec("SELECT token_hash FROM players WHERE id = $1", {player});
        if (!rows.empty()) hash = rows[0].text(0);
    });
    // An unknown player and a wrong secret give the same answer. The comparison takes the same
    // time wherever the hashes differ.
    if (!hash || !constantTimeEqual(*hash, sha256Hex(token)))
        refuse(401, "unauthorized", "unknown token");
    return player;
}

ServiceAnswer MatchService::me(const std::string& player) {
    Json body;
    db_.read([&](SqlTransaction& tx) {
        const SqlRows rows =
            tx.exec("SELECT name, created_at_ms FROM players WHERE id = $1", {player});
        // 401 and not 404: the id comes from an authenticated token, so a missing row means the
        // token no longer stands for anyone.
        if (rows.empty()) refuse(401, "unauthorized", "player gone");
        body = {{"player_id", player},
                {"name", rows[0].text(0)},
                {"created_at_ms", rows[0].integer(1)}};
    });
    return {200, body};
}

ServiceAnswer MatchService::setName(const std::string& player, const std::string& name) {
    if (!isValidName(name)) refuse(400, "name_invalid", "display name out of bounds");
    db_.transact([&](SqlTransaction& tx) {
        tx.exec("UPDATE players SET name = $2 WHERE id = $1", {player, name});
    });
    return me(player);
}

// The client calls this again and again while it waits. Each call either collects a match made by
// someone else, reports that the wait is over, pairs with a waiting player, or leaves the caller
// queued. The checks run in that order, so a pairing already made is delivered even if the wait
// has passed.
ServiceAnswer MatchService::joinQueue(const std::string& player) {
    const std::int64_t now = clock_();
    ServiceAnswer answer;
    db_.transact([&](SqlTransaction& tx) {
        EventBatch events;
        // The caller's own entry is locked first, so nobody can pair with it while this call
        // decides.
        const SqlRows mine =
            tx.exec("SELECT since_ms, match_id FROM queue WHERE player_id = $1" + db_.forUpdate(),
                    {player});
        if (!mine.empty() && !mine[0].isNull(1)) {
            // Someone was paired with this player while they waited.
            const std::string match = mine[0].text(1);
            tx.exec("DELETE FROM queue WHERE player_id = $1", {player});
            const MatchRow m = lockedMatch(db_, tx, player, match);
            answer = {200, {{"status", "matched"}, {"match", matchView(tx, m, player, rules_)}}};
            return;
        }
        // Fits the partner search below, which wants since_ms > now - wait. With a wait of 60000,
        // an entry from 1000 expires at 61000 and can no longer be found as a partner at that same
        // moment. Joining again afterwards starts a new wait.
        if (!mine.empty() && mine[0].integer(0) + rules_.queueWaitMs <= now) {
            tx.exec("DELETE FROM queue WHERE player_id = $1", {player});
            answer = {200, {{"status", "expired"}}};
            return;
        }
        checkActiveMatchRoom(tx, player, rules_);
        // Takes the longest-waiting unpaired player. An entry locked by another transaction is
        // skipped, so two callers do not wait on each other or take the same partner.
        const SqlRows other = tx.exec(
            "SELECT player_id FROM queue WHERE player_id <> $1 AND match_id IS NULL AND "
            "since_ms > $2 ORDER BY since_ms LIMIT 1" +
                db_.forUpdateSkipLocked(),
            {player, now - rules_.queueWaitMs});
        if (!other.empty() && countActiveMatches(tx, other[0].text(0)) < rules_.activeMatches) {
            const std::string partner = other[0].text(0);
            const MatchRow m = createMatch(tx, "random", partner, player, now, events);
            // The partner's entry stays, now carrying the match id, so that their next call can
            // pick it up. The caller's own entry goes, since the answer already holds the match.
            tx.exec("UPDATE queue SET match_id = $2 WHERE player_id = $1", {partner, m.id});
            tx.exec("DELETE FROM queue WHERE player_id = $1", {player});
            events.write(tx, now);
            answer = {200, {{"status", "matched"}, {"match", matchView(tx, m, player, rules_)}}};
            return;
        }
        // Asking again keeps the original start, so repeated calls do not extend the wait.
        std::int64_t since = now;
        if (mine.empty()) {
            tx.exec("INSERT INTO queue (player_id, since_ms) VALUES ($1, $2)", {player, now});
        } else {
            since = mine[0].integer(0);
        }
        answer = {
            200,
            {{"status", "waiting"}, {"since_ms", since}, {"wait_limit_ms", rules_.queueWaitMs}}};
    });
    return answer;
}

ServiceAnswer MatchService::leaveQueue(const std::string& player) {
    db_.transact([&](SqlTransaction& tx) {
        // A pairing made meanwhile stands: the match is in the player's list.
        tx.exec("DELETE FROM queue WHERE player_id = $1", {player});
    });
    return {200, {{"status", "left"}}};
}

std::string MatchService::inviteLink(const std::string& host, const std::string& code) const {
    std::string base = rules_.publicUrl;
    // A configured public URL wins. Without one the request's host is used, and if that is not
    // acceptable the base stays empty and the link becomes relative, starting at "/?join=".
    // Trailing slashes are removed so that exactly one is put back.
    if (base.empty() && isValidHost(host)) base = "http://" + host;
    while (!base.empty() && base.back() == '/') base.pop_back();
    return base + "/?join=" + code;
}

// Codes are drawn at random, and a clash shows up as a constraint violation on the insert. The
// whole transaction is then repeated with a new code, up to six draws in all, before the store is
// reported as unavailable.
ServiceAnswer MatchService::createInvite(const std::string& player, const std::string& host) {
    const std::int64_t now = clock_();
    for (int attempt = 0;; ++attempt) {
        const std::string code = randomInviteCode();
        try {
            db_.transact([&](SqlTransaction& tx) {
                const SqlRows open = tx.exec(
                    "SELECT COUNT(*) FROM invites WHERE player_id = $1 AND expires_at_ms > $2",
                    {player, now});
                if (open.at(0).integer(0) >= rules_.openInvites)
                    refuse(409, "too_many_invites", "player " + player + " has too many invites");
                // An expired invite still holds its code until sweep removes it. Clearing it here
                // lets the code be used again at once.
                tx.exec("DELETE FROM invites WHERE code = $1 AND expires_at_ms <= $2", {code, now});
                tx.exec(
                    "INSERT INTO invites (code, player_id, created_at_ms, expires_at_ms) VALUES "
                    "($1, $2, $3, $4)",
                    {code, player, now, now + rules_.inviteLifetimeMs});
            });
        } catch (const SqlConstraintViolation&) {
            if (attempt < 5) continue;  // the code is taken: draw another
            throw StoreUnavailable("no free invite code");
        }
        return {200,
                {{"code", code},
                 {"link", inviteLink(host, code)},
                 {"expires_at_ms", now + rules_.inviteLifetimeMs}}};
    }
}

ServiceAnswer MatchService::listInvites(const std::string& player, const std::string& host) {
    Json invites = Json::array();
    db_.read([&](SqlTransaction& tx) {
        for (const auto& r : tx.exec(
                 "SELECT code, expires_at_ms FROM invites WHERE player_id = $1 AND expires_at_ms "
                 "> $2 ORDER BY created_at_ms",
                 {player, clock_()}))
            invites.push_back({{"code", r.text(0)},
                               {"link", inviteLink(host, r.text(0))},
                               {"expires_at_ms", r.integer(1)}});
    });
    return {200, {{"invites", invites}}};
}

ServiceAnswer MatchService::cancelInvite(const std::string& player, const std::string& code) {
    const std::string upper = normalizedCode(code);
    db_.transact([&](SqlTransaction& tx) {
        // Ownership and expiry are part of the delete itself, so no other request can slip in
        // between check and removal. An unknown, expired or foreign code all give no row and the
        // same 404.
        const SqlRows rows = tx.exec(
            "DELETE FROM invites WHERE code = $1 AND player_id = $2 AND expires_at_ms > $3 "
            "RETURNING code",
            {upper, player, clock_()});
        if (rows.empty()) refuse(404, "invite_unknown", "no open invite " + upper);
    });
    return {200, {{"status", "cancelled"}}};
}

ServiceAnswer MatchService::acceptInvite(const std::string& player, const std::string& code) {
    const std::string upper = normalizedCode(code);
    const std::int64_t now = clock_();
    ServiceAnswer answer;
    db_.transact([&](SqlTransaction& tx) {
        EventBatch events;
        // The lock makes two players who accept the same code take turns: the first deletes the
        // invite, and the second then finds no row.
        const SqlRows rows = tx.exec(
            "SELECT player_id, expires_at_ms FROM invites WHERE code = $1" + db_.forUpdate(),
            {upper});
        // The end is exclusive: an invite is already gone at the very millisecond it expires, as
        // in the other invite queries.
        if (rows.empty() || rows[0].integer(1) <= now)
            refuse(404, "invite_unknown", "no open invite " + upper);
        const std::string inviter = rows[0].text(0);
        if (inviter == player) refuse(409, "invite_own", "own invite " + upper);
        checkActiveMatchRoom(tx, player, rules_);
        // The inviter may have filled their matches since making the invite, so both sides are
        // checked. This comes before the delete, so a refusal does not use up the invite.
        checkActiveMatchRoom(tx, inviter, rules_);
        tx.exec("DELETE FROM invites WHERE code = $1", {upper});
        const MatchRow m = createMatch(tx, "friend", inviter, player, now, events);
        events.write(tx, now);
        answer = {200, {{"match", matchView(tx, m, player, rules_)}}};
    });
    return answer;
}

// Active matches come first, oldest first, then the finished ones with the latest ending first.
// Each one runs its own queries for rounds and names in matchView.
ServiceAnswer MatchService::listMatches(const std::string& player) {
    Json matches = Json::array();
    db_.read([&](SqlTransaction& tx) {
        const std::string where = " FROM matches WHERE (player_a = $1 OR player_b = $1) AND ";
        SqlRows rows = tx.exec(std::string("SELECT ") + kMatchColumns + where +
                                   "state = 'active' ORDER BY created_at_ms",
                               {player});
        const SqlRows over = tx.exec(std::string("SELECT ") + kMatchColumns + where +
                                         "state = 'over' ORDER BY ended_at_ms DESC LIMIT $2",
                                     {player, std::int64_t(kLastMatchesOver)});
        rows.insert(rows.end(), over.begin(), over.end());
        for (const auto& r : rows) matches.push_back(matchView(tx, matchRow(r), player, rules_));
    });
    return {200, {{"matches", matches}}};
}

ServiceAnswer MatchService::getMatch(const std::string& player, const std::string& match) {
    Json view;
    db_.read([&](SqlTransaction& tx) {
        // No row lock, since this only reads.
        view = matchView(tx, lockedMatch(db_, tx, player, match, false), player, rules_);
    });
    return {200, view};
}

ServiceAnswer MatchService::giveUp(const std::string& player, const std::string& match) {
    const std::int64_t now = clock_();
    Json view;
    db_.transact([&](SqlTransaction& tx) {
        EventBatch events;
        MatchRow m = lockedMatch(db_, tx, player, match);
        // Checked under the row lock, so a match that has just ended by its last round or a
        // forfeit does not get a second result.
        if (m.state != "active") refuse(409, "match_over", "match " + match + " is over");
        endMatch(tx, m, m.other(player), "gave_up", now, events, rules_);
        events.write(tx, now);
        view = matchView(tx, m, player, rules_);
    });
    return {200, view};
}

// Safe to repeat: a client that lost the answer gets the same token again as long as it has not
// been used.
ServiceAnswer MatchService::startRound(const std::string& player, const std::string& match,
                                       int round) {
    const std::int64_t now = clock_();
    Json body;
    db_.transact([&](SqlTransaction& tx) {
        const MatchRow m = lockedMatch(db_, tx, player, match);
        if (m.state != "active") refuse(409, "match_over", "match " + match + " is over");
        // Only the match's current round can be started, neither an earlier nor a later one.
        if (round != m.round) refuse(409, "round_not_open", "round " + std::to_string(round));
        const SqlRows mine = tx.exec(
            "SELECT state, round_token, issued_at_ms FROM rounds WHERE match_id = $1 AND round = "
            "$2 AND player_id = $3",
            {match, std::int64_t(round), player});
        if (!mine.empty()) {
            if (mine[0].text(0) != "playing")
                refuse(409, "not_your_turn",
                       "round " + std::to_string(round) + " is " + mine[0].text(0));
            // The first issue time is kept on purpose. finishJob measures real time from it, and a
            // new row or token here would restart that measure.
            body = {{"round", round},
                    {"round_token", mine[0].text(1)},
                    {"issued_at_ms", mine[0].integer(2)}};
            return;
        }
        const std::string token = randomSecret();
        tx.exec(
            "INSERT INTO rounds (match_id, round, player_id, state, round_token, issued_at_ms) "
            "VALUES ($1, $2, $3, 'playing', $4, $5)",
            {match, std::int64_t(round), player, token, now});
        // The token is stored twice for different ends. The copy in rounds is cleared on upload or
        // deleted with a refused round, while this one remains with its used mark, so a second use
        // is recognised later.
        tx.exec(
            "INSERT INTO round_tokens (token, match_id, round, player_id, issued_at_ms) VALUES "
            "($1, $2, $3, $4, $5)",
            {token, match, std::int64_t(round), player, now});
        body = {{"round", round}, {"round_token", token}, {"issued_at_ms", now}};
    });
    return {200, body};
}

// Works in two steps: a transaction that spends the token and stores the job, then the
// verification itself. The first is finished before the replay is played, so the match is not
// locked during that work, and the stored job survives if the process ends midway.
ServiceAnswer MatchService::uploadReplay(const std::string& player, const std::string& match,
                                         int round, const std::string& roundToken,
                                         std::int64_t claimedTimeMs,
                                         const std::string& replayBase64) {
    if (roundToken.size() != kTokenSecretLength)
        refuse(409, "round_token_unknown", "malformed round token");
    const std::optional<std::string> replay = base64Decode(replayBase64);
    if (!replay || replay->empty()) refuse(422, "replay_invalid", "replay is not base64");
    const std::int64_t now = clock_();
    const std::string jobId = randomId();
    db_.transact([&](SqlTransaction& tx) {
        const MatchRow m = lockedMatch(db_, tx, player, match);
        const SqlRows token = tx.exec(
            "SELECT match_id, round, player_id, issued_at_ms, used_at_ms FROM round_tokens WHERE "
            "token = $1" +
                db_.forUpdate(),
            {roundToken});
        // The token must belong to exactly this match, round and player. A mismatch is answered
        // like an unknown token.
        if (token.empty() || token[0].text(0) != match || token[0].integer(1) != round ||
            token[0].text(2) != player)
            refuse(409, "round_token_unknown", "no such round token for this round");
        // Comes before the match checks, so an upload sent twice is told that the token was used
        // even if the match has moved on meanwhile.
        if (!token[0].isNull(4)) refuse(409, "round_token_used", "round token used before");
        if (m.state != "active") refuse(409, "match_over", "match " + match + " is over");
        if (round != m.round) refuse(409, "round_not_open", "round " + std::to_string(round));
        tx.exec("UPDATE round_tokens SET used_at_ms = $2 WHERE token = $1", {roundToken, now});
        tx.exec(
            "UPDATE rounds SET state = 'verifying', round_token = NULL WHERE match_id = $1 AND "
            "round = $2 AND player_id = $3",
            {match, std::int64_t(round), player});
        // The job starts as taken by this instance with its first attempt counted, so
        // verifyWaitingJob leaves it alone until the lease ends. The text is stored as received
        // but the hash covers the decoded bytes, so a different encoding of the same replay still
        // counts as the same.
        tx.exec(
            "INSERT INTO verification_jobs (id, match_id, round, player_id, issued_at_ms, "
            "uploaded_at_ms, claimed_time_ms, replay, replay_hash, state, attempts, taken_by, "
            "lease_until_ms) VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, 'taken', 1, $10, $11)",
            {jobId, match, std::int64_t(round), player, token[0].integer(3), now, claimedTimeMs,
             replayBase64, sha256Hex(*replay), instanceId_, now + rules_.verifyLeaseMs});
    });
    const JobResult result = runJob(jobId, *replay);
    if (result.state == "accepted")
        return {200,
                {{"status", "accepted"},
                 {"round", round},
                 {"time_ms", result.timeMs},
                 {"time_text", result.timeText}}};
    // A match that ended in the meantime is a conflict, 409; the other verdicts concern the replay
    // itself and give 422.
    if (result.state == "refused")
        throw ApiError(result.verdict == "match_over" ? 409 : 422, result.verdict,
                       "replay refused");
    // The verifier failed and the job is still open. The client learns the outcome later through
    // its events or the match view.
    return {202, {{"status", "verifying"}, {"round", round}}};
}

// The verifier runs once, outside any transaction; only storing its outcome is repeated.
MatchService::JobResult MatchService::runJob(const std::string& jobId, const std::string& replay) {
    ReplayCheck check;
    try {
        check = verifier_.check(replay);
    } catch (const std::exception&) {
        // The verifier itself failed; the lease runs out and a worker tries again.
        return {"taken", "", 0, 0, ""};
    }
    for (int attempt = 0;; ++attempt) {
        try {
            // On the second try finishJob finds the other acceptance in the table and refuses with
            // replay_reused instead of hitting the constraint again. After three tries the
            // violation is passed on.
            return finishJob(jobId, check);
        } catch (const SqlConstraintViolation&) {
            // The same replay was accepted by another instance at this moment: read again.
            if (attempt >= 2) throw;
        }
    }
}

// Turns a check into the job's final state and everything that follows from it, in one
// transaction: the verdict, the round, the next round or the end of the match, and the events for
// both players.
MatchService::JobResult MatchService::finishJob(const std::string& jobId,
                                                const ReplayCheck& check) {
    const std::int64_t now = clock_();
    JobResult result;
    db_.transact([&](SqlTransaction& tx) {
        EventBatch events;
        const SqlRows rows = tx.exec(
            "SELECT match_id, round, player_id, issued_at_ms, uploaded_at_ms, claimed_time_ms, "
            "replay_hash, state, verdict, time_ms, time_text FROM verification_jobs WHERE id = $1" +
                db_.forUpdate(),
            {jobId});
        if (rows.empty()) throw std::runtime_error("job " + jobId + " vanished");
        const SqlRow& job = rows[0];
        result.round = int(job.integer(1));
        result.state = job.text(7);
        // This happens when a lease ran out and two workers judged the same job. The stored
        // outcome is returned unchanged, so the round is not counted and no event is sent twice.
        if (result.state != "taken") {
            // Another worker finished it first.
            result.verdict = job.isNull(8) ? "" : job.text(8);
            result.timeMs = job.optionalInteger(9).value_or(0);
            result.timeText = job.isNull(10) ? "" : job.text(10);
            return;
        }
        const std::string match = job.text(0), player = job.text(2), hash = job.text(6);
        // Upload time minus issue time, both by the server's clock. The time spent waiting for
        // verification is not included.
        const std::int64_t realMs = job.integer(4) - job.integer(3);
        const std::string timeText = QRN_SharedClass::convertToTime(float(check.timeSeconds));
        const std::int64_t timeMs = millisecondsOfText(timeText);
        const auto allowed =
            std::int64_t(realMs + kRealTimeAllowanceMs + kRealTimeAllowanceShare * double(realMs));
        std::string verdict;
        // The first failing check names the verdict, so the order matters: the time comparisons
        // further down mean something only for a replay that was valid and finished.
        if (check.outcome == ReplayCheck::Outcome::OtherBuild) {
            verdict = "replay_other_build";
        } else if (check.outcome == ReplayCheck::Outcome::Invalid) {
            verdict = "replay_invalid";
        } else if (check.outcome == ReplayCheck::Outcome::NotFinished || timeMs < 0) {
            verdict = "replay_not_finished";
        } else if (check.claimDiffers || std::llabs(timeMs - job.integer(5)) > 1) {
            verdict = "time_mismatch";
        } else if (check.simulatedMs > allowed) {
            verdict = "faster_than_real_time";
        } else if (!tx.exec("SELECT job_id FROM accepted_replays WHERE replay_hash = $1", {hash})
                        .empty()) {
            verdict = "replay_reused";
        }
        // The lock makes the two players' results for a round take turns, so the later one sees
        // both rounds as played below and moves the match on exactly once.
        MatchRow m = lockedMatch(db_, tx, player, match);
        // A fault in the replay is reported ahead of this, even if the match is over too.
        if (verdict.empty() && m.state != "active") verdict = "match_over";
        const SqlParams side = {match, std::int64_t(result.round), player};
        if (!verdict.empty()) {
            tx.exec(
                "UPDATE verification_jobs SET state = 'refused', verdict = $2, finished_at_ms = "
                "$3 WHERE id = $1",
                {jobId, verdict, now});
            // The round is the player's to play again, with a new token.
            tx.exec("DELETE FROM rounds WHERE match_id = $1 AND round = $2 AND player_id = $3",
                    side);
            Json refused = matchEvent("round_refused", match);
            refused["round"] = result.round;
            refused["error"] = verdict;
            events.add(player, refused);
            events.write(tx, now);
            result.state = "refused";
            result.verdict = verdict;
            return;
        }
        // Comes early because it can fail: if the same hash was inserted meanwhile, the violation
        // leaves the callback before anything else is stored, and runJob tries again.
        tx.exec("INSERT INTO accepted_replays (replay_hash, job_id) VALUES ($1, $2)",
                {hash, jobId});
        tx.exec(
            "UPDATE verification_jobs SET state = 'accepted', time_ms = $2, time_text = $3, "
            "finished_at_ms = $4 WHERE id = $1",
            {jobId, timeMs, timeText, now});
        tx.exec(
            "UPDATE rounds SET state = 'played', time_ms = $4, time_text = $5, played_at_ms = $6 "
            "WHERE match_id = $1 AND round = $2 AND player_id = $3",
            {match, std::int64_t(result.round), player, timeMs, timeText, now});
        Json accepted = matchEvent("round_accepted", match);
        accepted["round"] = result.round;
        accepted["time_ms"] = timeMs;
        accepted["time_text"] = timeText;
        events.add(player, accepted);
        const std::string& opponent = m.other(player);
        // Carries the round but no time, as the opponent may not have played it yet.
        Json played = matchEvent("opponent_played", match);
        played["round"] = result.round;
        events.add(opponent, played);
        const SqlRows both = tx.exec(
            "SELECT COUNT(*) FROM rounds WHERE match_id = $1 AND round = $2 AND state = 'played'",
            {match, std::int64_t(result.round)});
        // Exactly one of the two results sees 2 here. The first to finish sees 1 and leaves the
        // match as it is.
        if (both.at(0).integer(0) == 2) {
            if (m.round < kRounds) {
                // The new opening time starts a fresh deadline for both players.
                tx.exec("UPDATE matches SET round = $2, round_opened_at_ms = $3 WHERE id = $1",
                        {match, std::int64_t(m.round + 1), now});
                for (const std::string* p : {&m.a, &m.b}) {
                    Json turn = matchEvent("your_turn", match);
                    turn["round"] = m.round + 1;
                    events.add(*p, turn);
                }
            } else {
                const RoundSides sides = roundSides(tx, match);
                const auto t = totals(sides, m);
                std::optional<std::string> winner;
                // The lower total wins: 300500 against 301000 goes to player_a. Equal totals leave
                // the winner empty, which the result shows as "none".
                if (t && t->first != t->second) winner = t->first < t->second ? m.a : m.b;
                endMatch(tx, m, winner, "rounds", now, events, rules_);
            }
        }
        events.write(tx, now);
        result.state = "accepted";
        result.timeMs = timeMs;
        result.timeText = timeText;
    });
    return result;
}

// Claims and processes at most one job; returns false when there was none, so a caller can go on
// until then. Claiming is a short transaction of its own, and the slow check follows outside it.
bool MatchService::verifyWaitingJob() {
    const std::int64_t now = clock_();
    std::string jobId, replayBase64;
    std::int64_t attempts = 0;
    db_.transact([&](SqlTransaction& tx) {
        // A job taken by an instance that died is found once its lease has passed. Rows locked by
        // other workers are skipped, so they spread over different jobs, oldest upload first.
        const SqlRows rows = tx.exec(
            "SELECT id, replay, attempts FROM verification_jobs WHERE state = 'queued' OR (state "
            "= 'taken' AND lease_until_ms < $1) ORDER BY uploaded_at_ms LIMIT 1" +
                db_.forUpdateSkipLocked(),
            {now});
        if (rows.empty()) return;
        jobId = rows[0].text(0);
        replayBase64 = rows[0].text(1);
        attempts = rows[0].integer(2) + 1;
        // The new lease keeps others away while this instance works, and the attempt is counted
        // before the check, so a replay that brings the process down is counted too.
        tx.exec(
            "UPDATE verification_jobs SET taken_by = $2, lease_until_ms = $3, attempts = $4, "
            "state = 'taken' WHERE id = $1",
            {jobId, instanceId_, now + rules_.verifyLeaseMs, attempts});
    });
    if (jobId.empty()) return false;
    const std::optional<std::string> replay = base64Decode(replayBase64);
    // With a limit of 3, attempts 1 to 3 run the verifier and the fourth claim closes the job
    // without it. The detail names attempts - 1 because the present one was not tried.
    if (!replay || attempts > rules_.verifyAttempts) {
        ReplayCheck failed;
        failed.detail = "verification failed " + std::to_string(attempts - 1) + " times";
        finishJob(jobId, failed);
    } else {
        runJob(jobId, *replay);
    }
    return true;
}

// Ends overdue matches and removes old rows; returns how many matches it ended. It takes up to 50
// per call, the longest overdue first, and the rest are left for later calls.
int MatchService::sweep() {
    const std::int64_t now = clock_();
    int ended = 0;
    db_.transact([&](SqlTransaction& tx) {
        EventBatch events;
        // A match locked by a request in progress is skipped and looked at again on a later call.
        const SqlRows late =
            tx.exec(std::string("SELECT ") + kMatchColumns +
                        " FROM matches WHERE state = 'active' AND round_opened_at_ms <= $1 "
                        "ORDER BY round_opened_at_ms LIMIT 50" +
                        db_.forUpdateSkipLocked(),
                    {now - rules_.turnDeadlineMs});
        for (const auto& r : late) {
            MatchRow m = matchRow(r);
            const RoundSides sides = roundSides(tx, m.id);
            bool verifying = false;
            std::vector<std::string> played;
            for (const std::string* p : {&m.a, &m.b}) {
                const auto s = sides.find({m.round, *p});
                // No row means that this player has not started the round, which counts as not
                // played.
                if (s == sides.end()) continue;
                verifying = verifying || s->second.state == "verifying";
                if (s->second.state == "played") played.push_back(*p);
            }
            // A replay uploaded in time is judged before anyone forfeits.
            if (verifying) continue;
            std::optional<std::string> winner;
            // The only player who played the round wins. If neither did, the match ends without a
            // winner.
            if (played.size() == 1) winner = played[0];
            endMatch(tx, m, winner, "forfeit", now, events, rules_);
            ++ended;
        }
        events.write(tx, now);
        tx.exec("DELETE FROM events WHERE at_ms < $1", {now - rules_.eventLifetimeMs});
        tx.exec("DELETE FROM invites WHERE expires_at_ms <= $1", {now});
        // Entries of players who stopped asking: unpaired ones past twice the wait, paired ones
        // (the match is in the player's list anyway) after the same.
        tx.exec("DELETE FROM queue WHERE since_ms < $1", {now - 2 * rules_.queueWaitMs});
    });
    return ended;
}

// Returns the player's events with numbers above `after`, oldest first and at most `limit`. The
// client passes the last number it has seen to go on from there.
Json MatchService::events(const std::string& player, std::int64_t after, int limit) {
    Json body;
    db_.read([&](SqlTransaction& tx) {
        const SqlRows last = tx.exec("SELECT last_event_seq FROM players WHERE id = $1", {player});
        // Taken from the player's row and not from the list, so it is right even when older events
        // have been deleted or the list was cut at the limit.
        const std::int64_t lastSeq = last.empty() ? 0 : last[0].integer(0);
        Json list = Json::array();
        for (const auto& r : tx.exec(
                 "SELECT seq, at_ms, body FROM events WHERE player_id = $1 AND seq > $2 ORDER BY "
                 "seq LIMIT $3",
                 {player, after, std::int64_t(limit)})) {
            Json event = Json::parse(r.text(2));
            // Number and time live in their own columns and are added to the stored body here.
            event["seq"] = r.integer(0);
            event["at_ms"] = r.integer(1);
            list.push_back(event);
        }
        // Events past `after` were dropped when the first one kept is not the next one.
        const std::int64_t expected = after + 1;
        // With after = 10 and last_seq = 20, a list starting at 11 is complete. One starting at
        // 13, or an empty one, means that events were deleted, and reset tells the client to read
        // the full state again. A client that is up to date gets false.
        const bool reset = after < lastSeq && (list.empty() || list[0]["seq"] != expected);
        body = {{"events", list}, {"last_seq", lastSeq}, {"reset", reset}};
    });
    return body;
}

}  // namespace pitcrew::server
