/*
 * Keeps the server's tables as an ordered list of SQL statement lists and brings a store up to the
 * end of that list. migrate reads from schema_migrations how far the store has come, runs the
 * entries after that point and records each under its one-based position. Reading, creating and
 * recording share one transaction, so a failing statement leaves the store at the version it had.
 * Since the position in the list is the version, entries may only be appended: reordering or
 * removing one would make recorded numbers point at other statements.
 */
#include "migrations.h"

#include <chrono>
#include <string>
#include <vector>

namespace pitcrew::server {
namespace {

// An arbitrary number that names the migration lock among the database's advisory locks.
constexpr std::int64_t kMigrationLock = 7274420001;

// Each migration is a list of statements, written so both stores take them as they stand.
// Never edit a migration that has shipped: add the next one.
const std::vector<std::vector<const char*>> kMigrations = {
    // 1: players, the queue, invites, matches, rounds, round tokens, verification jobs, events.
    {
        "CREATE TABLE players (id TEXT PRIMARY KEY, token_hash TEXT NOT NULL, name TEXT NOT "
        "NULL, created_at_ms BIGINT NOT NULL, last_event_seq BIGINT NOT NULL DEFAULT 0)",
        "CREATE TABLE queue (player_id TEXT PRIMARY KEY REFERENCES players(id), since_ms "
        "BIGINT NOT NULL, match_id TEXT)",
        "CREATE INDEX queue_waiting ON queue (since_ms)",
        "CREATE TABLE invites (code TEXT PRIMARY KEY, player_id TEXT NOT NULL REFERENCES "
        "players(id), created_at_ms BIGINT NOT NULL, expires_at_ms BIGINT NOT NULL)",
        "CREATE INDEX invites_player ON invites (player_id)",
        "CREATE TABLE matches (id TEXT PRIMARY KEY, kind TEXT NOT NULL, player_a TEXT NOT NULL "
        "REFERENCES players(id), player_b TEXT NOT NULL REFERENCES players(id), state TEXT NOT "
        "NULL, round BIGINT NOT NULL, round_opened_at_ms BIGINT NOT NULL, created_at_ms BIGINT "
        "NOT NULL, ended_at_ms BIGINT, winner TEXT, end_reason TEXT)",
        "CREATE INDEX matches_a ON matches (player_a, state)",
        "CREATE INDEX matches_b ON matches (player_b, state)",
        "CREATE INDEX matches_open ON matches (state, round_opened_at_ms)",
        "CREATE TABLE rounds (match_id TEXT NOT NULL REFERENCES matches(id), round BIGINT NOT "
        "NULL, player_id TEXT NOT NULL, state TEXT NOT NULL, round_token TEXT, issued_at_ms "
        "BIGINT, time_ms BIGINT, time_text TEXT, played_at_ms BIGINT, PRIMARY KEY (match_id, "
        "round, player_id))",
        "CREATE TABLE round_tokens (token TEXT PRIMARY KEY, match_id TEXT NOT NULL, round "
        "BIGINT NOT NULL, player_id TEXT NOT NULL, issued_at_ms BIGINT NOT NULL, used_at_ms "
        "BIGINT)",
        "CREATE TABLE verification_jobs (id TEXT PRIMARY KEY, match_id TEXT NOT NULL, round "
        "BIGINT NOT NULL, player_id TEXT NOT NULL, issued_at_ms BIGINT NOT NULL, uploaded_at_ms "
        "BIGINT NOT NULL, claimed_time_ms BIGINT NOT NULL, replay TEXT NOT NULL, replay_hash "
        "TEXT NOT NULL, state TEXT NOT NULL, attempts BIGINT NOT NULL DEFAULT 0, taken_by TEXT, "
        "lease_until_ms BIGINT, verdict TEXT, time_ms BIGINT, time_text TEXT, finished_at_ms "
        "BIGINT)",
        "CREATE INDEX jobs_open ON verification_jobs (state, lease_until_ms)",
        "CREATE TABLE accepted_replays (replay_hash TEXT PRIMARY KEY, job_id TEXT NOT NULL)",
        "CREATE TABLE events (player_id TEXT NOT NULL, seq BIGINT NOT NULL, at_ms BIGINT NOT "
        "NULL, body TEXT NOT NULL, PRIMARY KEY (player_id, seq))",
        "CREATE INDEX events_age ON events (at_ms)",
    },
};

}  // namespace

int migrate(SqlDatabase& database) {
    // Taken once, outside the transaction, so entries applied by one call carry the same
    // applied_at_ms.
    const std::int64_t nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::system_clock::now().time_since_epoch())
                                   .count();
    int version = 0;
    // The body may run more than once, since the PostgreSQL transact repeats its work after a
    // conflict. The version is therefore read afresh inside it, not carried over from a run that
    // was rolled back.
    database.transact([&](SqlTransaction& tx) {
        // Must come before the version is read: an instance that waited here then sees the rows
        // the first one committed, instead of also reading 0 and creating the same tables again.
        if (database.dialect() == SqlDialect::Postgres)
            tx.exec("SELECT pg_advisory_xact_lock($1)", {kMigrationLock});
        // This table stands outside the list because it has to exist before the code can tell
        // where in the list to resume.
        tx.exec(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, "
            "applied_at_ms BIGINT NOT NULL)");
        // MAX over an empty table is NULL, which COALESCE turns into 0, so a new store still
        // yields one row to read.
        const SqlRows rows = tx.exec("SELECT COALESCE(MAX(version), 0) FROM schema_migrations");
        version = int(rows.at(0).integer(0));
        if (version > int(kMigrations.size()))
            throw std::runtime_error("the store's schema (version " + std::to_string(version) +
                                     ") is newer than this build knows");
        // The version counts applied entries, so it is also the index of the next one. With one
        // entry and a new store, it runs kMigrations[0], records 1 and stops; a store already at 1
        // skips the loop.
        for (; version < int(kMigrations.size()); ++version) {
            for (const char* statement : kMigrations[version]) tx.exec(statement);
            tx.exec("INSERT INTO schema_migrations (version, applied_at_ms) VALUES ($1, $2)",
                    {std::int64_t(version + 1), nowMs});
        }
    });
    return version;
}

}  // namespace pitcrew::server
