#pragma once

#include <memory>
#include <string>

#include "sql.h"

namespace pitcrew::server {

// The embedded store: one SQLite file (in WAL mode, synced on every commit, so an accepted
// round survives the process being killed), one connection, one transaction at a time.
std::unique_ptr<SqlDatabase> openSqliteDatabase(const std::string& path);

}  // namespace pitcrew::server
