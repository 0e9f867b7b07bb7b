#pragma once

#include <stdexcept>
#include <string>

namespace pitcrew::server {

// A request the service refuses: the HTTP status, the protocol's error code and a line for
// the log. Thrown before anything is changed, or from inside a transaction, which is then
// rolled back.
struct ApiError : std::runtime_error {
    ApiError(int status, std::string code, const std::string& message)
        : std::runtime_error(message), status(status), code(std::move(code)) {}
    int status;
    std::string code;
};

}  // namespace pitcrew::server
