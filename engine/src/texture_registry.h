#pragma once

#include <cstddef>
#include <string>

namespace engine {

class Texture;
namespace detail {

// Re-decodes every live texture that came from a file; returns how many could not be.
std::size_t reloadLiveTextures();
// A texture alive now that was read from `path` (its data not found damaged), or null.
Texture* liveTextureFromFile(const std::string& path);

}  // namespace detail
}  // namespace engine
