/*
 * Runs the server's SQL on PostgreSQL through libpqxx, with a pool of connections for transactions
 * and a separate connection for notifications. transact borrows a connection, hands the caller's
 * work a PostgresTransaction, commits, and sorts failures into those worth repeating and those
 * reported as StoreUnavailable or SqlConstraintViolation. A mutex and a condition variable guard
 * the pool, so callers on several threads wait for a connection when none is idle and there is no
 * room for another. Once setListener is called, a background thread passes notifications to the
 * listener until the destructor stops it.
 */
#include "postgres_database.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <pqxx/pqxx>
#include <thread>
#include <utility>

namespace pitcrew::server {
namespace {

// Counts repeats, not runs: attempts 0 to 8 make at most nine runs before a conflict is reported.
constexpr int kConflictRetries = 8;

using Connection = std::unique_ptr<pqxx::connection>;

// The first two characters of an SQLSTATE are its class, so matching the prefix covers a whole
// class: 53300 (too many connections) matches "53".
bool isUnavailableState(const std::string& state) {
    // Connection trouble, lack of resources, an operator stopping the server, a system error.
    return state.rfind("08", 0) == 0 || state.rfind("53", 0) == 0 || state.rfind("57", 0) == 0 ||
           state.rfind("58", 0) == 0;
}

class PostgresTransaction : public SqlTransaction {
  public:
    explicit PostgresTransaction(pqxx::work& work) : work_(work) {}

    // Parameters travel as text, so 42 is sent as "42" and PostgreSQL converts it to the type the
    // statement expects. Results come back as text too.
    SqlRows exec(const std::string& sql, const SqlParams& params) override {
        std::vector<std::optional<std::string>> values;
        values.reserve(params.size());
        for (const auto& p : params) {
            if (const auto* n = std::get_if<std::int64_t>(&p)) {
                values.emplace_back(std::to_string(*n));
            } else if (const auto* s = std::get_if<std::string>(&p)) {
                values.emplace_back(*s);
            } else {
                // An empty optional is sent as SQL NULL, which differs from an empty string.
                values.emplace_back();
            }
        }
        const pqxx::result result =
            work_.exec_params(sql, pqxx::prepare::make_dynamic_params(values));
        SqlRows rows;
        rows.reserve(result.size());
        for (const auto& r : result) {
            SqlRow row;
            for (const auto& field : r) {
                if (field.is_null()) {
                    // NULL stays distinguishable from an empty text: it becomes a
                    // default-constructed column, not a string of length 0.
                    row.columns.emplace_back();
                } else {
                    row.columns.emplace_back(std::string(field.c_str(), field.size()));
                }
            }
            rows.push_back(std::move(row));
        }
        return rows;
    }

    void notify(const std::string& channel, const std::string& payload) override {
        // Delivered by PostgreSQL at commit, to every listening instance, this one included.
        work_.exec_params("SELECT pg_notify($1, $2)", channel, payload);
    }

  private:
    pqxx::work& work_;
};

class Receiver : public pqxx::notification_receiver {
  public:
    Receiver(pqxx::connection_base& c, const std::string& channel,
             const SqlDatabase::Listener& listener)
        : pqxx::notification_receiver(c, channel), listener_(listener) {}
    void operator()(const std::string& payload, int) override {
        if (listener_) listener_(channel(), payload);
    }

  private:
    // A reference to the database object's own listener; it stays valid because the destructor
    // joins the listening thread before the members go.
    const SqlDatabase::Listener& listener_;
};

class PostgresDatabase : public SqlDatabase {
  public:
    PostgresDatabase(std::string url, int connections, std::vector<std::string> channels)
        : url_(std::move(url)), size_(connections), channels_(std::move(channels)) {
        release(connect());  // fails at once on a wrong address
    }

    // The listening thread uses members of this object, so it has to end first. It wakes from its
    // wait at least every 200 ms to look at stopping_.
    ~PostgresDatabase() override {
        stopping_ = true;
        if (listenThread_.joinable()) listenThread_.join();
    }

    SqlDialect dialect() const override { return SqlDialect::Postgres; }

    // The work can run several times, so it should change nothing outside the transaction that a
    // second run would not simply overwrite. The narrower exception types are caught before
    // pqxx::sql_error, their base, which would otherwise take them.
    void transact(const std::function<void(SqlTransaction&)>& work) override {
        for (int attempt = 0;; ++attempt) {
            Connection connection = acquire();
            try {
                {
                    // The inner block ends the pqxx transaction before its connection goes back to
                    // the pool; another thread could otherwise start one on a connection still in
                    // use.
                    pqxx::work w(*connection);
                    PostgresTransaction transaction(w);
                    work(transaction);
                    w.commit();
                }
                release(std::move(connection));
                return;
            } catch (const pqxx::in_doubt_error& e) {
                // Not repeated: the server may have committed before the connection was lost, and
                // a second run could apply the work twice.
                drop();
                throw StoreUnavailable(std::string("commit in doubt: ") + e.what());
            } catch (const pqxx::broken_connection& e) {
                // The transaction never committed; a connection from before a restart of the
                // database is tried once more on a fresh one.
                drop();
                // The counter is shared with the conflict retries, so a connection that breaks
                // after an earlier conflict is reported at once.
                if (attempt >= 1) throw StoreUnavailable(e.what());
            } catch (const pqxx::serialization_failure& e) {
                release(std::move(connection));
                if (attempt >= kConflictRetries) throw StoreUnavailable(e.what());
            } catch (const pqxx::deadlock_detected& e) {
                release(std::move(connection));
                if (attempt >= kConflictRetries) throw StoreUnavailable(e.what());
            } catch (const pqxx::integrity_constraint_violation& e) {
                // Repeating would meet the same constraint again, so the caller gets it as its own
                // type. The connection is still usable and returns to the pool.
                release(std::move(connection));
                throw SqlConstraintViolation(e.what());
            } catch (const pqxx::sql_error& e) {
                const std::string state = e.sqlstate();
                if (isUnavailableState(state)) {
                    drop();
                    throw StoreUnavailable(e.what());
                }
                release(std::move(connection));
                throw;
            }
        }
    }

    // Call this at most once: assigning to a std::thread that is still running terminates the
    // program. The listener is stored before the thread starts, so the thread reads it without a
    // lock.
    void setListener(Listener listener) override {
        listener_ = std::move(listener);
        listenThread_ = std::thread([this] { listenLoop(); });
    }

  private:
    Connection connect() {
        try {
            return std::make_unique<pqxx::connection>(url_);
        } catch (const std::exception& e) {
            throw StoreUnavailable(std::string("cannot reach the database: ") + e.what());
        }
    }

    Connection acquire() {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            idleOrRoom_.wait(lock, [&] { return !idle_.empty() || open_ < size_; });
            if (!idle_.empty()) {
                Connection c = std::move(idle_.back());
                idle_.pop_back();
                return c;
            }
            // The place is reserved under the lock but the connection is made outside it, so a
            // slow connect does not block threads that return or take others. If connecting fails,
            // the place is given back and a waiting thread is woken.
            ++open_;
        }
        try {
            return connect();
        } catch (...) {
            std::lock_guard<std::mutex> lock(mutex_);
            --open_;
            idleOrRoom_.notify_one();
            throw;
        }
    }

    void release(Connection c) {
        std::lock_guard<std::mutex> lock(mutex_);
        if (c && c->is_open()) {
            idle_.push_back(std::move(c));
        } else {
            // A closed connection is not kept; its place becomes free, so the woken thread can
            // open a new one.
            --open_;
        }
        idleOrRoom_.notify_one();
    }

    // A connection given up (it goes with its owner's scope) no longer counts as open.
    void drop() {
        std::lock_guard<std::mutex> lock(mutex_);
        --open_;
        idleOrRoom_.notify_one();
    }

    void listenLoop() {
        bool reconnecting = false;
        while (!stopping_) {
            try {
                pqxx::connection c(url_);
                // Declared after the connection, so the receivers are destroyed before the
                // connection they are registered with.
                std::vector<std::unique_ptr<Receiver>> receivers;
                for (const auto& channel : channels_)
                    receivers.push_back(std::make_unique<Receiver>(c, channel, listener_));
                c.get_notifs();  // runs the LISTENs
                // PostgreSQL does not keep notifications for a session that is gone. After a
                // reconnect the listener therefore gets "resync" with an empty payload, in place
                // of whatever was sent meanwhile; the first successful connect sends none.
                if (reconnecting && listener_) listener_("resync", "");
                reconnecting = true;
                while (!stopping_) c.await_notification(0, 200000);
            } catch (const std::exception&) {
                // The pause keeps an unreachable database from turning this loop into a busy one.
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
            }
        }
    }

    const std::string url_;
    const int size_;
    const std::vector<std::string> channels_;
    std::mutex mutex_;
    std::condition_variable idleOrRoom_;
    std::vector<Connection> idle_;
    int open_ = 0;
    Listener listener_;
    std::atomic<bool> stopping_{false};
    std::thread listenThread_;
};

}  // namespace

std::unique_ptr<SqlDatabase> openPostgresDatabase(const std::string& url, int connections,
                                                  std::vector<std::string> channels) {
    return std::make_unique<PostgresDatabase>(url, connections, std::move(channels));
}

}  // namespace pitcrew::server
