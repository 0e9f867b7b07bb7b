/*
 * Builds the store, service, API and HTTP server on top of each other and ties the store's
 * notifications to the parts that wait for them. An event notification wakes one player's
 * connections, a job notification wakes the background thread, and a resync wakes every
 * connection. The background thread also runs at a fixed interval, so work goes on without
 * notifications. stop ends that thread before the HTTP server.
 */
#include "instance.h"

#include "migrations.h"
#include "postgres_database.h"
#include "secrets.h"
#include "sqlite_database.h"

namespace pitcrew::server {

std::int64_t systemClockMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

std::unique_ptr<SqlDatabase> openDatabase(const std::string& database, int connections,
                                          bool sqliteFullSync) {
    std::unique_ptr<SqlDatabase> db;
    if (database.rfind("postgresql://", 0) == 0 || database.rfind("postgres://", 0) == 0) {
        db = openPostgresDatabase(database, connections,
                                  {MatchService::kEventsChannel, MatchService::kJobsChannel});
    } else {
        db = openSqliteDatabase(database, sqliteFullSync);
    }
    // Runs before the store is handed out, so callers find the current schema.
    migrate(*db);
    return db;
}

Instance::Instance(InstanceOptions options, ReplayVerifier& verifier,
                   std::function<void(const std::string&)> log)
    : options_(std::move(options)), log_(std::move(log)) {
    // Has to come before the service and the API are built, as both are handed this clock.
    if (!options_.clockMs) options_.clockMs = systemClockMs;
    database_ =
        openDatabase(options_.database, options_.databaseConnections, options_.sqliteFullSync);
    service_ = std::make_unique<MatchService>(*database_, verifier, options_.rules, randomId(),
                                              options_.clockMs);
    api_ = std::make_unique<Api>(*service_, options_.limits, options_.clockMs, log_);
    http_ = std::make_unique<HttpServer>(*api_, hub_, options_.http);
    database_->setListener([this](const std::string& channel, const std::string& payload) {
        if (channel == MatchService::kEventsChannel) {
            hub_.wake(payload);
        } else if (channel == MatchService::kJobsChannel) {
            // The flag is set under the mutex the worker checks it with; otherwise a job arriving
            // between its check and its wait could go unnoticed until the next interval.
            std::lock_guard<std::mutex> lock(mutex_);
            jobWaiting_ = true;
            wake_.notify_one();
        } else if (channel == "resync") {
            hub_.wakeAll();
        }
    });
}

Instance::~Instance() {
    stop();
}

unsigned short Instance::start() {
    const unsigned short port = http_->start();
    background_ = std::thread([this] { background(); });
    return port;
}

void Instance::stop() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (stopping_) return;
        stopping_ = true;
        wake_.notify_one();
    }
    // Not joinable when start was never called or failed to listen.
    if (background_.joinable()) background_.join();
    http_->stop();
}

void Instance::background() {
    constexpr int kJobsPerRound = 20;
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait_for(lock, options_.sweepEvery, [&] { return stopping_ || jobWaiting_; });
            if (stopping_) return;
            // Cleared before the work, so a job announced during the round starts another one at
            // once.
            jobWaiting_ = false;
        }
        try {
            service_->sweep();
            // Stops at the first false or after 20 calls, so a long queue cannot hold off the next
            // sweep or the check of stopping_.
            for (int i = 0; i < kJobsPerRound && service_->verifyWaitingJob(); ++i) {
            }
        } catch (const std::exception& e) {
            // An exception that left the thread function would end the whole process, so it is
            // logged and the next round tries again.
            log_(std::string("background work failed: ") + e.what());
        }
    }
}

}  // namespace pitcrew::server
