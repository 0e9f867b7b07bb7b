#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace pitcrew::server {

// A bound parameter of a statement. Statements are written with $1, $2, ... and every value a
// client sent reaches the database only this way, never inside the statement's text.
using SqlParam = std::variant<std::nullptr_t, std::int64_t, std::string>;
using SqlParams = std::vector<SqlParam>;

// One result row: each column as text, or none for NULL.
struct SqlRow {
    std::vector<std::optional<std::string>> columns;

    bool isNull(std::size_t i) const { return !columns.at(i).has_value(); }
    const std::string& text(std::size_t i) const;
    std::int64_t integer(std::size_t i) const;
    std::optional<std::int64_t> optionalInteger(std::size_t i) const;
};
using SqlRows = std::vector<SqlRow>;

// The store cannot answer now (unreachable, busy past its retries, out of space). Nothing of
// the transaction was kept; the client is told to try again.
struct StoreUnavailable : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A statement broke a unique or check constraint; the transaction is rolled back.
struct SqlConstraintViolation : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// One transaction's statements. A notification sent here reaches the listeners only once the
// transaction has committed, and never if it rolls back.
class SqlTransaction {
  public:
    virtual ~SqlTransaction() = default;
    virtual SqlRows exec(const std::string& sql, const SqlParams& params = {}) = 0;
    virtual void notify(const std::string& channel, const std::string& payload) = 0;
};

enum class SqlDialect { Sqlite, Postgres };

// The store behind every request: an embedded SQLite file or a PostgreSQL server shared by
// several instances. The service's statements are written once for both; where the two differ
// the dialect says how.
class SqlDatabase {
  public:
    using Listener = std::function<void(const std::string& channel, const std::string& payload)>;

    virtual ~SqlDatabase() = default;
    virtual SqlDialect dialect() const = 0;
    // Runs `work` in one transaction and commits it; runs it again when the store reports a
    // conflict with a concurrent transaction. `work` may run more than once, so it must do
    // nothing but statements until it returns. Throws StoreUnavailable when it cannot.
    virtual void transact(const std::function<void(SqlTransaction&)>& work) = 0;
    // The same for work that only reads (it may not notify): on SQLite it does not wait for
    // the writer.
    virtual void read(const std::function<void(SqlTransaction&)>& work) { transact(work); }
    // Every notification of every instance on this store, from a thread of the database's own.
    virtual void setListener(Listener listener) = 0;

    // Row locks for a read that is followed by a write of the same rows: nothing on SQLite,
    // whose writers are serialized anyway.
    std::string forUpdate() const { return dialect() == SqlDialect::Postgres ? " FOR UPDATE" : ""; }
    std::string forUpdateSkipLocked() const {
        return dialect() == SqlDialect::Postgres ? " FOR UPDATE SKIP LOCKED" : "";
    }
};

}  // namespace pitcrew::server
