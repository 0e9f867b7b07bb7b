#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>

namespace bench {

// Pixels whose colour differs between two pictures of the same size and format (the alpha
// byte of a screen is not shown, so it is left out); every pixel when the sizes differ.
std::size_t differingPixels(const SDL_Surface& a, const SDL_Surface& b);

// FNV-1a of the shown colours, to tell whether a frame drew the same picture as before.
std::uint64_t pictureHash(const SDL_Surface& s);

}  // namespace bench
