#pragma once

#include "sql.h"

namespace pitcrew::server {

// Brings the store's schema to the newest version this build knows, applying each missing
// migration in order, all in one transaction. Instances starting at once on one PostgreSQL
// wait for each other (a transaction-scoped advisory lock), so each migration runs once.
// Returns the schema version. A store newer than this build is refused.
int migrate(SqlDatabase& database);

}  // namespace pitcrew::server
