#pragma once

#include <memory>
#include <string>
#include <vector>

#include "sql.h"

namespace pitcrew::server {

// A PostgreSQL server that several instances of the service share: a small pool of
// connections for transactions, and one more connection that listens on `channels` so a
// notification sent by any instance reaches this one. After the listening connection is lost
// and made again the listener is called with the channel "resync" (notifications may have been
// missed meanwhile).
std::unique_ptr<SqlDatabase> openPostgresDatabase(const std::string& url, int connections,
                                                  std::vector<std::string> channels);

}  // namespace pitcrew::server
