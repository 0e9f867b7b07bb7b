#pragma once

namespace pitcrew {
// The analytics API key chosen at configure time; may be empty.
const char* buildAnalyticsKey();
// The sponsor's quote page chosen at configure time.
const char* buildQuoteUrl();
}  // namespace pitcrew
