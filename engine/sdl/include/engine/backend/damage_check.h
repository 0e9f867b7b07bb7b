#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/backend/sdl_renderer.h"
#include "engine/renderer.h"

namespace engine {

// Draws every frame twice: once as a game's renderer draws it (only the damage, over the frame
// kept from before) and once whole, and compares the two pictures pixel for pixel. For tests
// of the damage, and for a look at a suspected fault.
class DamageCheck : public Renderer {
  public:
    // On SDL's software renderer, into pictures of its own.
    DamageCheck(int width, int height);
    // On two SDL renderers of the caller's, of one kind and one output size (two windows,
    // say); they must outlive this object.
    DamageCheck(SDL_Renderer* damaged, SDL_Renderer* whole);
    ~DamageCheck() override;
    DamageCheck(const DamageCheck&) = delete;
    DamageCheck& operator=(const DamageCheck&) = delete;

    void beginFrame(const Viewport& viewport) override;
    void drawQuad(const Quad& quad) override;
    void endFrame() override;
    void invalidateTextures() override;
    bool prepareTexture(const Texture& texture) override;

    SdlRenderer& damaged() { return *damaged_; }
    SdlRenderer& whole() { return *whole_; }

    std::size_t framesCompared() const { return frames_; }
    std::size_t framesDiffering() const { return differing_; }
    // Of the damage-only renderer: frames it drew only in part, and the pixels it drew again.
    std::size_t framesDrawnInPart() const { return inPart_; }
    long long pixelsDrawnAgain() const { return pixelsAgain_; }
    long lastDifferingPixels() const { return lastDiffering_; }
    // The first frame (counted from 0) whose pictures differed, and by how many pixels.
    std::size_t firstDifferingFrame() const { return firstDiffering_; }
    long firstDifferingPixels() const { return firstDifferingPixels_; }

  private:
    void start();
    static void makeCurrent(SDL_Renderer* sdl, SDL_Texture* marker);
    static bool read(SDL_Renderer* sdl, SDL_Texture* marker, std::vector<std::uint8_t>& rgba);

    SDL_Surface* damagedSurface_ = nullptr;
    SDL_Surface* wholeSurface_ = nullptr;
    SDL_Renderer* damagedSdl_ = nullptr;
    SDL_Renderer* wholeSdl_ = nullptr;
    bool ownsRenderers_ = false;
    // A pixel on each renderer of the caller's, uploaded to make its context current.
    SDL_Texture* damagedMarker_ = nullptr;
    SDL_Texture* wholeMarker_ = nullptr;
    std::unique_ptr<SdlRenderer> damaged_, whole_;
    std::vector<std::uint8_t> damagedPixels_, wholePixels_;
    std::size_t frames_ = 0, differing_ = 0, inPart_ = 0;
    long long pixelsAgain_ = 0;
    long lastDiffering_ = 0;
    std::size_t firstDiffering_ = 0;
    long firstDifferingPixels_ = 0;
};

}  // namespace engine
