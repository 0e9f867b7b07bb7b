#pragma once

#include <string>

namespace engine {
class Sprite;
}

namespace VQEngine {

// The file name part of an image name: what follows its last backslash.
std::string fileNameOf(const std::string& imageName);

// A sprite of the frame called `name` when a loaded sprite sheet has one, else of the image
// file `name`; null when neither exists.
engine::Sprite* createSpriteByName(const std::string& name);

}  // namespace VQEngine
