/*
 * Turns one HTTP request into a call of the match service and the result into a status and JSON
 * text. handle splits the target and hands it to route, which checks the version, the rates and
 * the bearer token before it looks at a player's own paths. A refusal at any depth is thrown as an
 * ApiError, and handle makes the answer and the log line from it. A poll with nothing to send
 * returns a wait instead of a body, and pollEvents gives the answer later. HTTP requests and
 * WebSocket hellos draw on the same address limiter.
 */
#include "api.h"

#include <charconv>
#include <vector>

#include "api_error.h"

namespace pitcrew::server {
namespace {

// Starts at 1 to skip the leading slash. "/v1/me" gives "v1" and "me"; "/v1/me/" gives a third,
// empty segment, because the loop also runs when start equals the size, so a trailing slash makes
// a different path. An empty path gives no segments at all, which route has to check before it
// reads the first.
std::vector<std::string> segments(const std::string& path) {
    std::vector<std::string> parts;
    std::size_t start = 1;
    while (start <= path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::size_t end = slash == std::string::npos ? path.size() : slash;
        parts.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::optional<std::int64_t> parseInteger(const std::string& text) {
    std::int64_t value = 0;
    // Eighteen digits always fit in 64 bits, so longer text is refused before parsing, even when
    // it only has leading zeros.
    if (text.empty() || text.size() > 18) return std::nullopt;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is not a digit, so "12a" is caught by comparing
    // the end. Negative numbers are refused too.
    if (error != std::errc() || end != text.data() + text.size() || value < 0) return std::nullopt;
    return value;
}

// The query's parameters; refuses any but `allowed` and any given twice.
std::vector<std::pair<std::string, std::string>> queryParameters(
    const std::string& query, std::initializer_list<const char*> allowed) {
    std::vector<std::pair<std::string, std::string>> parameters;
    std::size_t start = 0;
    while (start < query.size()) {
        std::size_t end = query.find('&', start);
        if (end == std::string::npos) end = query.size();
        const std::string part = query.substr(start, end - start);
        const std::size_t equals = part.find('=');
        // Without an equals sign the whole part is the name and the value is empty: "wait" alone
        // passes here and is refused later, as an empty text is no number.
        const std::string name = part.substr(0, equals);
        bool known = false;
        for (const char* a : allowed) known = known || name == a;
        // Turns `known` back to false for a name already collected, so "after=1&after=2" is
        // refused rather than one of the two being picked.
        for (const auto& [n, v] : parameters) known = known && n != name;
        if (!known) throw ApiError(400, "bad_request", "unexpected query parameter");
        parameters.emplace_back(name, equals == std::string::npos ? "" : part.substr(equals + 1));
        start = end + 1;
    }
    return parameters;
}

// Keeps what a client sent within one log line: at most 200 bytes are taken, and control
// characters and quotes become hex, so a newline is written as \x0a. The loop variable is unsigned
// because bytes from 0x80 up would otherwise be negative where char is signed and fall under the
// first test; they pass through unchanged.
std::string forLog(const std::string& text) {
    std::string out;
    for (unsigned char c : text.substr(0, 200)) {
        if (c < 0x20 || c == 0x7f || c == '"') {
            static const char kHex[] = "0123456789abcdef";
            out += "\\x";
            out += kHex[c >> 4];
            out += kHex[c & 15];
        } else {
            out += char(c);
        }
    }
    return out;
}

// The limits that /v1/info tells clients. The values come from the same structures the service
// runs with, so a changed limit is announced without touching this. A renamed key changes the
// protocol.
Json limitsJson(const ApiLimits& l, const MatchRules& r) {
    return {{"body_bytes", l.bodyBytes},
            {"replay_body_bytes", l.replayBodyBytes},
            {"replay_file_bytes", l.replayFileBytes},
            {"websocket_message_bytes", l.webSocketMessageBytes},
            {"websockets_per_player", l.webSocketsPerPlayer},
            {"player_requests_per_second", l.perPlayer.perSecond},
            {"player_burst", l.perPlayer.burst},
            {"address_requests_per_second", l.perAddress.perSecond},
            {"address_burst", l.perAddress.burst},
            {"active_matches", r.activeMatches},
            {"open_invites", r.openInvites},
            {"turn_deadline_ms", r.turnDeadlineMs},
            {"wait_limit_ms", r.queueWaitMs},
            {"invite_lifetime_ms", r.inviteLifetimeMs}};
}

ApiAnswer jsonAnswer(const ServiceAnswer& a) {
    return {a.status, a.body.dump(), 0, std::nullopt};
}

}  // namespace

Api::Api(MatchService& service, ApiLimits limits, std::function<std::int64_t()> clockMs,
         std::function<void(const std::string&)> log)
    : service_(service),
      limits_(limits),
      clock_(std::move(clockMs)),
      log_(std::move(log)),
      perPlayer_(limits.perPlayer),
      perAddress_(limits.perAddress),
      signups_(limits.signupsPerAddress) {}

// Works from the target alone, so the limit can be known without the body. The query is cut off
// first: "/v1/matches/m1/rounds/2/replay?x" gets the replay limit, and the same path ending in
// "/start" the ordinary one. What lies between prefix and suffix is left for route to judge. The
// size test keeps the subtraction from wrapping round.
std::size_t Api::bodyLimitFor(const std::string& target) const {
    const std::string suffix = "/replay";
    const std::string path = target.substr(0, target.find('?'));
    const bool replay = path.rfind("/v1/matches/", 0) == 0 && path.size() > suffix.size() &&
                        path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0;
    return replay ? limits_.replayBodyBytes : limits_.bodyBytes;
}

ApiAnswer Api::handle(const ApiRequest& request) {
    const std::size_t question = request.target.find('?');
    const std::string path = request.target.substr(0, question);
    const std::string query =
        question == std::string::npos ? "" : request.target.substr(question + 1);
    try {
        return route(request, path, query);
    } catch (const ApiError& e) {
        log_("refused " + std::to_string(e.status) + " " + e.code + " " + request.method + " " +
             forLog(path) + " from " + request.address + ": " + forLog(e.what()));
        ApiAnswer answer{e.status, Json{{"error", e.code}, {"message", e.what()}}.dump(), 0,
                         std::nullopt};
        // Asks the client to come back after one second; other refusals of this kind carry no such
        // hint, since repeating them soon would not help.
        if (e.code == "rate_limited") answer.retryAfterSeconds = 1;
        return answer;
    } catch (const StoreUnavailable& e) {
        log_("refused 503 try_again " + request.method + " " + forLog(path) + " from " +
             request.address + ": " + forLog(e.what()));
        return {503, Json{{"error", "try_again"}, {"message", "the store is unavailable"}}.dump(),
                1, std::nullopt};
    } catch (const std::exception& e) {
        log_("refused 500 internal " + request.method + " " + forLog(path) + " from " +
             request.address + ": " + forLog(e.what()));
        return {500, Json{{"error", "internal"}, {"message", "internal error"}}.dump(), 0,
                std::nullopt};
    }
}

// Runs when a wait that route handed out has ended. The player was authenticated and counted
// against the rates then, so neither is done again. If there are still no events, the answer is
// sent as it is, without a second wait.
ApiAnswer Api::pollEvents(const std::string& player, std::int64_t after) {
    try {
        return {200, service_.events(player, after).dump(), 0, std::nullopt};
    } catch (const std::exception& e) {
        log_("refused 503 try_again GET /v1/events: " + forLog(e.what()));
        return {503, Json{{"error", "try_again"}, {"message", "the store is unavailable"}}.dump(),
                1, std::nullopt};
    }
}

// One half of the pair is always empty: {player, ""} on success, {"", code} on refusal. Nothing
// but the address rate is taken here. Failures other than an ApiError become "try_again", and
// their text goes to the log only.
std::pair<std::string, std::string> Api::authenticateHello(const std::string& token,
                                                           const std::string& address) {
    try {
        if (perAddress_.take(address, clock_()))
            throw ApiError(429, "rate_limited", "address over its rate");
        return {service_.authenticate(token), ""};
    } catch (const ApiError& e) {
        log_("refused websocket hello " + e.code + " from " + address + ": " + forLog(e.what()));
        return {"", e.code};
    } catch (const std::exception& e) {
        log_("refused websocket hello try_again from " + address + ": " + forLog(e.what()));
        return {"", "try_again"};
    }
}

ApiAnswer Api::route(const ApiRequest& request, const std::string& path, const std::string& query) {
    const std::string& method = request.method;
    // Called after a path has matched, so a wrong method on a known path answers 405 and not 404.
    const auto expect = [&](const char* wanted) {
        if (method != wanted) throw ApiError(405, "method_not_allowed", method + " " + path);
    };
    const auto noQuery = [&] {
        if (!query.empty()) throw ApiError(400, "bad_request", "unexpected query");
    };
    // Answered before the rate limits and without the store, so it tells only that the process
    // responds.
    if (path == "/healthz") {
        return {200, R"({"status":"ok"})", 0, std::nullopt};
    }
    if (path == "/readyz") {
        // The result is dropped: what counts is whether the read throws, in which case handle
        // answers with an error instead of "ok".
        service_.events(std::string(32, '0'), 0, 1);  // a read of the store
        return {200, R"({"status":"ok"})", 0, std::nullopt};
    }
    const std::vector<std::string> parts = segments(path);
    if (parts.empty() || parts[0] != "v1") {
        // Tells a client of another protocol version from a wrong path: "/v2/me" gives
        // unsupported_version, "/x" gives not_found.
        if (!parts.empty() && parts[0].size() > 1 && parts[0][0] == 'v')
            throw ApiError(404, "unsupported_version", "no protocol " + parts[0]);
        throw ApiError(404, "not_found", "no such path");
    }
    // One reading of the clock serves all the limiters of this request.
    const std::int64_t now = clock_();
    // Taken before authentication, so requests with a bad token count against the address too.
    if (perAddress_.take(request.address, now))
        throw ApiError(429, "rate_limited", "address over its rate");
    const std::size_t n = parts.size();
    if (n == 2 && parts[1] == "info") {
        expect("GET");
        noQuery();
        return {200,
                Json{{"protocol", 1},
                     {"build", service_.build()},
                     {"limits", limitsJson(limits_, service_.rules())}}
                    .dump(),
                0, std::nullopt};
    }
    if (n == 2 && parts[1] == "players") {
        expect("POST");
        noQuery();
        // A second, separate limit on top of the address rate. It is taken before the body is
        // checked, so a malformed signup counts as well.
        if (signups_.take(request.address, now))
            throw ApiError(429, "rate_limited", "too many new players from one address");
        const Json body = checkedBody(request.body, {{"name", JsonKind::String, false, 0, 512}});
        std::optional<std::string> name;
        // The name may be left out; the service is then given no name rather than an empty one.
        if (body.contains("name")) name = body["name"].get<std::string>();
        return jsonAnswer(service_.createPlayer(name));
    }

    // Everything else is a player's own.
    const std::string bearer = "Bearer ";
    // compare copes with a header shorter than the prefix, so a missing one simply differs and is
    // refused.
    if (request.authorization.compare(0, bearer.size(), bearer) != 0)
        throw ApiError(401, "unauthorized", "no bearer token");
    const std::string player = service_.authenticate(request.authorization.substr(bearer.size()));
    // Keyed by player and not by address, so a player's requests from several addresses add up. It
    // needs the id, hence its place after authentication.
    if (perPlayer_.take(player, now))
        throw ApiError(429, "rate_limited", "player " + player + " over its rate");
    const auto emptyBody = [&] { checkedBody(request.body, {}); };

    if (n == 2 && parts[1] == "me") {
        expect("GET");
        noQuery();
        return jsonAnswer(service_.me(player));
    }
    if (n == 3 && parts[1] == "me" && parts[2] == "name") {
        expect("POST");
        noQuery();
        const Json body = checkedBody(request.body, {{"name", JsonKind::String, true, 0, 512}});
        return jsonAnswer(service_.setName(player, body["name"].get<std::string>()));
    }
    if (n == 2 && parts[1] == "queue") {
        noQuery();
        // DELETE is taken first; expect then refuses whatever is not POST, so both methods share
        // one path.
        if (method == "DELETE") return jsonAnswer(service_.leaveQueue(player));
        expect("POST");
        emptyBody();
        return jsonAnswer(service_.joinQueue(player));
    }
    if (n == 2 && parts[1] == "invites") {
        noQuery();
        if (method == "GET") return jsonAnswer(service_.listInvites(player, request.host));
        expect("POST");
        emptyBody();
        return jsonAnswer(service_.createInvite(player, request.host));
    }
    if ((n == 3 || n == 4) && parts[1] == "invites") {
        noQuery();
        // Codes of another length are refused here without asking the service.
        if (parts[2].size() != 6) throw ApiError(404, "invite_unknown", "malformed invite code");
        if (n == 3) {
            expect("DELETE");
            return jsonAnswer(service_.cancelInvite(player, parts[2]));
        }
        // Reached with four segments only, as the three-segment case has returned or thrown above;
        // reading parts[3] is therefore in range.
        if (parts[3] != "accept") throw ApiError(404, "not_found", "no such path");
        expect("POST");
        emptyBody();
        return jsonAnswer(service_.acceptInvite(player, parts[2]));
    }
    if (n == 2 && parts[1] == "matches") {
        expect("GET");
        noQuery();
        return jsonAnswer(service_.listMatches(player));
    }
    if (n == 3 && parts[1] == "matches") {
        expect("GET");
        noQuery();
        return jsonAnswer(service_.getMatch(player, parts[2]));
    }
    if (n == 4 && parts[1] == "matches" && parts[3] == "give_up") {
        expect("POST");
        noQuery();
        emptyBody();
        return jsonAnswer(service_.giveUp(player, parts[2]));
    }
    if (n == 6 && parts[1] == "matches" && parts[3] == "rounds") {
        noQuery();
        const auto round = parseInteger(parts[4]);
        // "0", "6" and "x" all end here. Past this line the value is 1 to 5, so the casts to int
        // below lose nothing.
        if (!round || *round < 1 || *round > 5)
            throw ApiError(400, "bad_request", "round is not 1 to 5");
        if (parts[5] == "start") {
            expect("POST");
            emptyBody();
            return jsonAnswer(service_.startRound(player, parts[2], int(*round)));
        }
        if (parts[5] == "replay") {
            expect("POST");
            // Base64 writes four characters for every three bytes begun: 4 bytes give (4 + 2) / 3
            // * 4 = 8 characters. The schema can thus refuse a replay that is too long by its
            // text, before it is decoded.
            const std::size_t longestBase64 = (limits_.replayFileBytes + 2) / 3 * 4;
            const Json body = checkedBody(
                request.body, {{"round_token", JsonKind::String, true, 1, 256},
                               {"claimed_time_ms", JsonKind::Integer, true, 0, 3600 * 1000},
                               {"replay", JsonKind::String, true, 1, std::int64_t(longestBase64)}});
            return jsonAnswer(service_.uploadReplay(
                player, parts[2], int(*round), body["round_token"].get<std::string>(),
                body["claimed_time_ms"].get<std::int64_t>(), body["replay"].get<std::string>()));
        }
    }
    if (n == 2 && parts[1] == "events") {
        expect("GET");
        std::int64_t after = 0;
        int wait = 0;
        for (const auto& [name, value] : queryParameters(query, {"after", "wait"})) {
            const auto number = parseInteger(value);
            if (!number) throw ApiError(400, "bad_request", name + " is not a whole number");
            if (name == "after") after = *number;
            if (name == "wait") {
                // Compared while still 64 bits wide, so the cast to int below cannot overflow.
                if (*number > limits_.longestWaitSeconds)
                    throw ApiError(400, "bad_request", "wait is too long");
                wait = int(*number);
            }
        }
        // The store is read before any waiting, so events that are already there are sent at once,
        // even when the client asked to wait.
        const Json events = service_.events(player, after);
        if (wait > 0 && events["events"].empty() && !events["reset"].get<bool>()) {
            // Hands the waiting to the connection instead of blocking here. The body stays empty,
            // so the caller has to look at `wait` before sending anything.
            ApiAnswer answer;
            answer.wait = ApiAnswer::Wait{player, after, wait};
            return answer;
        }
        return {200, events.dump(), 0, std::nullopt};
    }
    // Also reached by paths under /rounds/ whose last segment is neither "start" nor "replay". As
    // it comes after authentication, an unknown /v1 path without a token answers 401, not 404.
    throw ApiError(404, "not_found", "no such path");
}

}  // namespace pitcrew::server
