#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "json_check.h"
#include "round_verifier.h"
#include "sql.h"

namespace pitcrew::server {

// The rules of a match that an operator may set.
struct MatchRules {
    std::int64_t turnDeadlineMs = 72LL * 3600 * 1000;
    std::int64_t queueWaitMs = 60 * 1000;
    std::int64_t inviteLifetimeMs = 24LL * 3600 * 1000;
    std::int64_t eventLifetimeMs = 14LL * 24 * 3600 * 1000;
    int activeMatches = 20;
    int openInvites = 5;
    // How long a verification may run before another worker takes the round up.
    std::int64_t verifyLeaseMs = 60 * 1000;
    // How often a failing verification is tried before the replay is refused.
    int verifyAttempts = 3;
    // Base of invite links; empty: taken from the request's Host.
    std::string publicUrl;
};

// An answer of the service: the HTTP status and the JSON body.
struct ServiceAnswer {
    int status = 200;
    Json body;
};

// Everything the protocol can do, one transaction per request, with no state of its own: any
// number of instances may run it on one store. Every method throws ApiError for a refused
// request (nothing changed) and StoreUnavailable when the store cannot answer.
class MatchService {
  public:
    MatchService(SqlDatabase& database, ReplayVerifier& verifier, MatchRules rules,
                 std::string instanceId, std::function<std::int64_t()> clockMs);

    // The notification channel that carries a player id whenever that player has new events,
    // and the one that says a verification job is waiting.
    static constexpr const char* kEventsChannel = "pitcrew_events";
    static constexpr const char* kJobsChannel = "pitcrew_jobs";

    const MatchRules& rules() const { return rules_; }
    std::string build() const { return verifier_.build(); }

    ServiceAnswer createPlayer(const std::optional<std::string>& name);
    // The player a bearer token belongs to; throws ApiError unauthorized.
    std::string authenticate(const std::string& token);
    ServiceAnswer me(const std::string& player);
    ServiceAnswer setName(const std::string& player, const std::string& name);

    ServiceAnswer joinQueue(const std::string& player);
    ServiceAnswer leaveQueue(const std::string& player);

    ServiceAnswer createInvite(const std::string& player, const std::string& host);
    ServiceAnswer listInvites(const std::string& player, const std::string& host);
    ServiceAnswer cancelInvite(const std::string& player, const std::string& code);
    ServiceAnswer acceptInvite(const std::string& player, const std::string& code);

    ServiceAnswer listMatches(const std::string& player);
    ServiceAnswer getMatch(const std::string& player, const std::string& match);
    ServiceAnswer giveUp(const std::string& player, const std::string& match);

    ServiceAnswer startRound(const std::string& player, const std::string& match, int round);
    ServiceAnswer uploadReplay(const std::string& player, const std::string& match, int round,
                               const std::string& roundToken, std::int64_t claimedTimeMs,
                               const std::string& replayBase64);

    // Events after `after`, at most `limit`: {"events", "last_seq", "reset"}.
    Json events(const std::string& player, std::int64_t after, int limit = 200);

    // Ends matches whose open round passed its deadline, drops old events, expired invites and
    // stale queue entries. Returns how many matches it ended.
    int sweep();
    // Takes one verification that nobody is working on (never started, or its worker's lease
    // ran out) and finishes it. Returns false when there was none.
    bool verifyWaitingJob();

  private:
    struct JobResult;
    JobResult runJob(const std::string& jobId, const std::string& replay);
    JobResult finishJob(const std::string& jobId, const ReplayCheck& check);
    std::string inviteLink(const std::string& host, const std::string& code) const;

    SqlDatabase& db_;
    ReplayVerifier& verifier_;
    const MatchRules rules_;
    const std::string instanceId_;
    const std::function<std::int64_t()> clock_;
};

}  // namespace pitcrew::server
