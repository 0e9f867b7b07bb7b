/*
 * Runs the service's transactions on one SQLite file. Writes take turns on a single connection
 * under a mutex, while each read borrows an idle connection or opens a new one. Both wrap the
 * caller's work in BEGIN and COMMIT, and roll back and rethrow when it throws. Notifications are
 * collected in the transaction object and handed to the listener after the commit, on the thread
 * that called transact. SQLite error codes become the store's own exception types in fail.
 */
#include "sqlite_database.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <utility>

namespace pitcrew::server {
namespace {

constexpr int kBusyTimeoutMs = 5000;

// Only the low byte of the code is compared, because SQLite puts the extended reason above it:
// SQLITE_BUSY_SNAPSHOT is 517, and 517 & 0xff is 5, SQLITE_BUSY.
[[noreturn]] void fail(sqlite3* db, int code, const std::string& what) {
    const std::string message = what + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    switch (code & 0xff) {
        case SQLITE_CONSTRAINT:
            throw SqlConstraintViolation(message);
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_FULL:
        case SQLITE_IOERR:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
            throw StoreUnavailable(message);
        default:
            throw std::runtime_error(message);
    }
}

// One connection to the file and its prepared statements.
class SqliteConnection {
  public:
    SqliteConnection(const std::string& path, bool fullSync) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (code != SQLITE_OK) {
            const std::string message = "cannot open " + path + ": " + sqlite3_errstr(code);
            // SQLite can hand back a handle even when opening fails, and the destructor does not
            // run for a constructor that throws, so it is closed here.
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreUnavailable(message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        run("PRAGMA journal_mode=WAL");
        // In WAL mode NORMAL keeps every commit through a crash or kill of the process; FULL
        // also through a power cut, at the cost of a disk sync per commit.
        run(fullSync ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=NORMAL");
        // SQLite keeps this setting per connection, so every new connection has to turn it on.
        run("PRAGMA foreign_keys=ON");
    }
    ~SqliteConnection() {
        // The statements go first: sqlite3_close refuses to close a connection that still has
        // unfinalized ones.
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    void run(const char* sql) {
        char* error = nullptr;
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        if (code != SQLITE_OK) fail(db_, code, sql);
    }
    // The result is ignored on purpose: SQLite may already have rolled back by itself after an
    // error, and the caller is about to rethrow the first exception.
    void rollback() { sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr); }

    SqlRows exec(const std::string& sql, const SqlParams& params) {
        sqlite3_stmt* statement = prepared(sql);
        sqlite3_reset(statement);
        // A cached statement keeps its old values through a reset; clearing them makes a parameter
        // that is not supplied NULL.
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string name = "$" + std::to_string(i + 1);
            // SQLite treats $1 as a name and numbers parameters by first appearance, so in "a = $2
            // AND b = $1" the index of $2 is 1. Looking up the name keeps the PostgreSQL meaning.
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
            // A parameter the statement does not mention is skipped, not an error.
            if (index == 0) continue;
            int code = SQLITE_OK;
            if (const auto* n = std::get_if<std::int64_t>(&params[i])) {
                code = sqlite3_bind_int64(statement, index, *n);
            } else if (const auto* s = std::get_if<std::string>(&params[i])) {
                code = sqlite3_bind_text(statement, index, s->data(), int(s->size()),
                                         SQLITE_TRANSIENT);
            } else {
                code = sqlite3_bind_null(statement, index);
            }
            if (code != SQLITE_OK) fail(db_, code, "bind");
        }
        SqlRows rows;
        for (;;) {
            const int code = sqlite3_step(statement);
            if (code == SQLITE_DONE) break;
            if (code != SQLITE_ROW) {
                // Ends the failed statement before the exception leaves, so it is not still active
                // when the transaction is rolled back.
                sqlite3_reset(statement);
                fail(db_, code, "step");
            }
            SqlRow row;
            const int count = sqlite3_column_count(statement);
            for (int c = 0; c < count; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.columns.emplace_back();
                } else {
                    // This call may convert a number to text, so it must come before
                    // sqlite3_column_bytes, which then gives the length of the converted text.
                    const auto* text = sqlite3_column_text(statement, c);
                    row.columns.emplace_back(std::string(reinterpret_cast<const char*>(text),
                                                         sqlite3_column_bytes(statement, c)));
                }
            }
            rows.push_back(std::move(row));
        }
        sqlite3_reset(statement);
        return rows;
    }

  private:
    // Statements are cached by their full text for the life of the connection, so values passed as
    // parameters let one entry serve many calls.
    sqlite3_stmt* prepared(const std::string& sql) {
        auto found = statements_.find(sql);
        if (found != statements_.end()) return found->second;
        sqlite3_stmt* statement = nullptr;
        const int code = sqlite3_prepare_v2(db_, sql.c_str(), int(sql.size()), &statement, nullptr);
        if (code != SQLITE_OK) fail(db_, code, "prepare");
        statements_.emplace(sql, statement);
        return statement;
    }

    sqlite3* db_ = nullptr;
    std::map<std::string, sqlite3_stmt*> statements_;
};

class SqliteTransaction : public SqlTransaction {
  public:
    SqliteTransaction(SqliteConnection& connection, bool writes)
        : connection_(connection), writes_(writes) {}
    SqlRows exec(const std::string& sql, const SqlParams& params) override {
        return connection_.exec(sql, params);
    }
    void notify(const std::string& channel, const std::string& payload) override {
        if (!writes_) throw std::logic_error("a notification from a reading transaction");
        notifications_.emplace_back(channel, payload);
    }
    std::vector<std::pair<std::string, std::string>> notifications_;

  private:
    SqliteConnection& connection_;
    const bool writes_;
};

class SqliteDatabase : public SqlDatabase {
  public:
    SqliteDatabase(std::string path, bool fullSync)
        : path_(std::move(path)), fullSync_(fullSync), writer_(path_, fullSync) {}

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }

    // One writer at a time, as SQLite allows.
    void transact(const std::function<void(SqlTransaction&)>& work) override {
        std::vector<std::pair<std::string, std::string>> notifications;
        {
            std::lock_guard<std::mutex> lock(writerMutex_);
            // IMMEDIATE takes the write lock at the start, so waiting happens here and not halfway
            // through the work. It stands outside the try because a failed BEGIN leaves nothing to
            // roll back.
            writer_.run("BEGIN IMMEDIATE");
            SqliteTransaction transaction(writer_, true);
            try {
                work(transaction);
                writer_.run("COMMIT");
            } catch (...) {
                writer_.rollback();
                throw;
            }
            // Moved out of the locked block so that the listener runs without writerMutex_ and may
            // itself start a transaction.
            notifications = std::move(transaction.notifications_);
        }
        if (listener_)
            for (const auto& [channel, payload] : notifications) listener_(channel, payload);
    }

    // Readers beside the writer, each on a connection of its own (WAL lets them read while
    // the writer writes).
    void read(const std::function<void(SqlTransaction&)>& work) override {
        std::unique_ptr<SqliteConnection> connection;
        {
            std::lock_guard<std::mutex> lock(readersMutex_);
            if (!readers_.empty()) {
                connection = std::move(readers_.back());
                readers_.pop_back();
            }
        }
        // Opened without holding readersMutex_, so other readers need not wait for it.
        if (!connection) connection = std::make_unique<SqliteConnection>(path_, fullSync_);
        connection->run("BEGIN");
        SqliteTransaction transaction(*connection, false);
        try {
            work(transaction);
            connection->run("COMMIT");
        } catch (...) {
            // The connection is not put back after a failure; it is closed when the exception
            // leaves this method.
            connection->rollback();
            throw;
        }
        std::lock_guard<std::mutex> lock(readersMutex_);
        // With 16 connections already idle, this one is closed instead of kept. The limit does not
        // bound how many reads run at once.
        if (readers_.size() < kIdleReaders) readers_.push_back(std::move(connection));
    }

    void setListener(Listener listener) override { listener_ = std::move(listener); }

  private:
    static constexpr std::size_t kIdleReaders = 16;
    const std::string path_;
    const bool fullSync_;
    std::mutex writerMutex_;
    // Must stay declared after path_: members are built in declaration order and the constructor
    // passes path_ to this one.
    SqliteConnection writer_;
    std::mutex readersMutex_;
    std::vector<std::unique_ptr<SqliteConnection>> readers_;
    Listener listener_;
};

}  // namespace

std::unique_ptr<SqlDatabase> openSqliteDatabase(const std::string& path, bool fullSync) {
    return std::make_unique<SqliteDatabase>(path, fullSync);
}

}  // namespace pitcrew::server
