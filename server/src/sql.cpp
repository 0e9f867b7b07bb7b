/*
 * Reads the text columns of a result row as strings or 64-bit integers, and throws on NULL or
 * malformed text instead of returning a default.
 */
#include "sql.h"

#include <charconv>

namespace pitcrew::server {

const std::string& SqlRow::text(std::size_t i) const {
    const auto& column = columns.at(i);
    if (!column) throw std::runtime_error("NULL column " + std::to_string(i));
    return *column;
}

std::int64_t SqlRow::integer(std::size_t i) const {
    const std::string& t = text(i);
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
    // from_chars stops at the first character it cannot use, so "12x" is caught only by comparing
    // end.
    if (error != std::errc() || end != t.data() + t.size())
        throw std::runtime_error("column " + std::to_string(i) + " is not an integer");
    return value;
}

std::optional<std::int64_t> SqlRow::optionalInteger(std::size_t i) const {
    if (isNull(i)) return std::nullopt;
    return integer(i);
}

}  // namespace pitcrew::server
