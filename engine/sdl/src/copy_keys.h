#pragma once

#include <cstdint>
#include <limits>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

// The smallest key (a tuple) that begins with `uid`.
template <typename Key>
Key lowestKeyOf(std::uint64_t uid) {
    Key key = std::apply(
        [](auto... fields) { return Key{std::numeric_limits<decltype(fields)>::lowest()...}; },
        Key{});
    std::get<0>(key) = uid;
    return key;
}

// The copies of one picture in a map keyed by tuples that begin with its uid: they sort
// together, from the smallest key of that uid to the smallest of the next.
template <typename Map>
auto copiesOf(Map& copies, std::uint64_t uid) {
    using Key = typename std::remove_const_t<Map>::key_type;
    return std::make_pair(copies.lower_bound(lowestKeyOf<Key>(uid)),
                          copies.lower_bound(lowestKeyOf<Key>(uid + 1)));
}

}  // namespace engine
