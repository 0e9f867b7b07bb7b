#pragma once

#include <memory>
#include <string>

#include "sql.h"

namespace pitcrew::server {

// The embedded store: one SQLite file in WAL mode, one writing transaction at a time and
// readers beside it. Every commit survives the process being killed; with `fullSync` also a
// power cut (a disk sync per commit).
std::unique_ptr<SqlDatabase> openSqliteDatabase(const std::string& path, bool fullSync);

}  // namespace pitcrew::server
