#pragma once

#include <string>

namespace pitcrew {

// Opens the sponsor's quote page in the browser. Only an http or https address is opened;
// anything else is refused with one log line. Returns whether the opener was asked.
bool openQuotePage(const std::string& url);

}  // namespace pitcrew
