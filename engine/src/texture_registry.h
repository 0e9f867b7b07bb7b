#pragma once

#include <cstddef>

namespace engine {
namespace detail {

// Re-decodes every live texture that came from a file; returns how many could not be.
std::size_t reloadLiveTextures();

}  // namespace detail
}  // namespace engine
