#pragma once

#include <string>
#include <vector>

#include "engine/ref.h"

namespace VQEngine {

// One picture of a screen's layout: its image name and where its top-left corner goes.
class VQLayoutItem : public engine::Ref {
  public:
    // An autoreleased item with an empty name at (0, 0).
    static VQLayoutItem* create();

    // Optionally "folder\\folder\\file.png"; only the part after the last backslash names the
    // picture, and its first two characters say what the scene manager builds.
    std::string imageName;
    float top = 0;   // below the top edge of the window
    float left = 0;  // right of the left edge of the window

  private:
    VQLayoutItem() = default;
};

// A screen's items in list order; the list keeps them.
using LayoutList = std::vector<engine::RefPtr<VQLayoutItem>>;

// Layout points (a 480 x 320 grid, origin top-left, y down) to design units: doubled, and
// centred horizontally in a window wider than 960.
void convertToDesignUnits(LayoutList& items, float windowWidth);

}  // namespace VQEngine
