#include "sqlite_database.h"

#include <sqlite3.h>

#include <map>
#include <mutex>
#include <utility>

namespace pitcrew::server {
namespace {

constexpr int kBusyTimeoutMs = 5000;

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

class SqliteDatabase;

class SqliteTransaction : public SqlTransaction {
  public:
    explicit SqliteTransaction(SqliteDatabase& database) : database_(database) {}
    SqlRows exec(const std::string& sql, const SqlParams& params) override;
    void notify(const std::string& channel, const std::string& payload) override {
        notifications_.emplace_back(channel, payload);
    }
    std::vector<std::pair<std::string, std::string>> notifications_;

  private:
    SqliteDatabase& database_;
};

class SqliteDatabase : public SqlDatabase {
  public:
    explicit SqliteDatabase(const std::string& path) {
        const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX;
        const int code = sqlite3_open_v2(path.c_str(), &db_, flags, nullptr);
        if (code != SQLITE_OK) {
            const std::string message = "cannot open " + path + ": " + sqlite3_errstr(code);
            sqlite3_close(db_);
            db_ = nullptr;
            throw StoreUnavailable(message);
        }
        sqlite3_busy_timeout(db_, kBusyTimeoutMs);
        run("PRAGMA journal_mode=WAL");
        run("PRAGMA synchronous=FULL");
        run("PRAGMA foreign_keys=ON");
    }
    ~SqliteDatabase() override {
        for (auto& [sql, statement] : statements_) sqlite3_finalize(statement);
        sqlite3_close(db_);
    }

    SqlDialect dialect() const override { return SqlDialect::Sqlite; }

    void transact(const std::function<void(SqlTransaction&)>& work) override {
        std::vector<std::pair<std::string, std::string>> notifications;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            run("BEGIN IMMEDIATE");
            SqliteTransaction transaction(*this);
            try {
                work(transaction);
                run("COMMIT");
            } catch (...) {
                sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                throw;
            }
            notifications = std::move(transaction.notifications_);
        }
        if (listener_)
            for (const auto& [channel, payload] : notifications) listener_(channel, payload);
    }

    void setListener(Listener listener) override { listener_ = std::move(listener); }

    SqlRows exec(const std::string& sql, const SqlParams& params) {
        sqlite3_stmt* statement = prepared(sql);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        for (std::size_t i = 0; i < params.size(); ++i) {
            const std::string name = "$" + std::to_string(i + 1);
            const int index = sqlite3_bind_parameter_index(statement, name.c_str());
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
                sqlite3_reset(statement);
                fail(db_, code, "step");
            }
            SqlRow row;
            const int count = sqlite3_column_count(statement);
            for (int c = 0; c < count; ++c) {
                if (sqlite3_column_type(statement, c) == SQLITE_NULL) {
                    row.columns.emplace_back();
                } else {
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
    void run(const char* sql) {
        char* error = nullptr;
        const int code = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
        sqlite3_free(error);
        if (code != SQLITE_OK) fail(db_, code, sql);
    }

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
    std::mutex mutex_;
    std::map<std::string, sqlite3_stmt*> statements_;
    Listener listener_;
};

SqlRows SqliteTransaction::exec(const std::string& sql, const SqlParams& params) {
    return database_.exec(sql, params);
}

}  // namespace

std::unique_ptr<SqlDatabase> openSqliteDatabase(const std::string& path) {
    return std::make_unique<SqliteDatabase>(path);
}

}  // namespace pitcrew::server
