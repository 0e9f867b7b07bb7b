#pragma once

#include <string>

#include "engine/sprite.h"

// Picture helpers for the pit scene. A missing picture never stops a stop: the sprite is
// made without one (and the log names the file), so the job logic still runs.
namespace pitcrew {

engine::Sprite* spriteFromFile(const std::string& file);
engine::Sprite* spriteFromFrame(const std::string& frame);

// Shows an image file on `sprite` and drops it from the texture cache at once: pictures
// that change during play live only as long as a sprite shows them.
void showImageFile(engine::Sprite* sprite, const std::string& file);
void showFrame(engine::Sprite* sprite, const std::string& frame);

}  // namespace pitcrew
