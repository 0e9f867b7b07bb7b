#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "api.h"
#include "event_hub.h"
#include "http_server.h"
#include "match_service.h"
#include "sql.h"

namespace pitcrew::server {

struct InstanceOptions {
    // A SQLite file's path, or a postgresql:// address.
    std::string database;
    HttpServerOptions http;
    MatchRules rules;
    ApiLimits limits;
    int databaseConnections = 8;
    // SQLite: a disk sync per commit, so a power cut loses no accepted round either.
    bool sqliteFullSync = false;
    // How often deadlines are checked and abandoned verifications looked for.
    std::chrono::milliseconds sweepEvery{1000};
    std::function<std::int64_t()> clockMs;  // empty: the system clock
};

// Opens the store a --database value names and brings its schema up to date.
std::unique_ptr<SqlDatabase> openDatabase(const std::string& database, int connections,
                                          bool sqliteFullSync = false);

// One running pitcrew-server: the store, the service, the HTTP and WebSocket front, and the
// background worker that judges deadlines and verifications nobody finished.
class Instance {
  public:
    Instance(InstanceOptions options, ReplayVerifier& verifier,
             std::function<void(const std::string&)> log);
    ~Instance();
    // Listens; the port chosen.
    unsigned short start();
    void stop();

    MatchService& service() { return *service_; }
    SqlDatabase& database() { return *database_; }
    EventHub& hub() { return hub_; }

  private:
    void background();

    // In this order so the store's listening thread (stopped with the store) never sees the
    // hub or the worker's flags gone.
    InstanceOptions options_;
    std::function<void(const std::string&)> log_;
    EventHub hub_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool jobWaiting_ = false, stopping_ = false;
    std::unique_ptr<SqlDatabase> database_;
    std::unique_ptr<MatchService> service_;
    std::unique_ptr<Api> api_;
    std::unique_ptr<HttpServer> http_;
    std::thread background_;
};

std::int64_t systemClockMs();

}  // namespace pitcrew::server
