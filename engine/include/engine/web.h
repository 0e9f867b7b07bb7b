#pragma once

#include <functional>
#include <string>

namespace engine {

// True for a well-formed http:// or https:// address with a host and no control characters
// or spaces.
bool isOpenableUrl(const std::string& url);

// Opens the address in the desktop's browser: the opener runs with an argument vector,
// never through a shell. Other schemes are refused (false, one log line).
bool openURL(const std::string& url);

// Replaces the program that opens addresses (tests record instead of launching).
using UrlOpener = std::function<bool(const std::string& url)>;
UrlOpener setUrlOpener(UrlOpener opener);

}  // namespace engine
