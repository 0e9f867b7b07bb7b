#pragma once

#include <string>

#include "engine/geometry.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "layout/vq_layout_item.h"

namespace engine {
class Node;
}

namespace VQEngine {

// Builds a screen from its layout list in one call. The first two letters of each picture's
// file name say what it becomes:
//   im  a sprite;  bi  sprite-button pairs (visible half, then hidden highlight);
//   b1  a button of one image;  b2  normal + pressed;  b3  normal + pressed + disabled;
//   t2  a two-state toggle;  anything else builds nothing.
// Pictures go into the node at z 0 with their list index as tag. Buttons go into one menu
// (added last, at z 0 with kMenuTag) under the index of their last image, and all call
// `redirector` with themselves as sender.
class VQSceneMgr : public engine::Ref {
  public:
    static constexpr int kMenuTag = 2147483646;

    // Where adjustNode anchors a node on its item's top-left point.
    enum ePlacement {
        kPlaceTopLeft = 0,
        kPlaceTopRight = 1,
        kPlaceBottomLeft = 2,
        kPlaceBottomRight = 3,
        kPlaceCentre = 5,
    };

    // Items [start, end) with top-left placement and pressed images offset from their
    // normal ones; what every screen uses.
    static void initSpritesInNode(const engine::MenuCallback& redirector,
                                  const std::string& className, engine::Node* node,
                                  const LayoutList& items, int start, int end);
    // A group that would need a partner at or past `end` stops the call: pictures already
    // added stay, no button appears.
    static void initSpritesInNode(const engine::MenuCallback& redirector,
                                  const std::string& className, engine::Node* node,
                                  const LayoutList& items, int start, int end, int mode,
                                  bool adjustPressed);

    // Puts the node's top-left corner (after its scale) on the item's point, keeping the
    // anchor that `mode` names; an unknown mode leaves the node alone.
    static void adjustNode(engine::Node* node, const VQLayoutItem* item, int mode,
                           const engine::Size& windowSize);
    // Offsets a pressed image from its normal one (unless `flag` is non-zero).
    static void adjustNode(engine::Node* node, const VQLayoutItem* pressedItem,
                           const VQLayoutItem* normalItem);
    static void adjustNode(engine::Node* node, const VQLayoutItem* pressedItem,
                           const VQLayoutItem* normalItem, int flag);

  private:
    VQSceneMgr() = delete;
};

}  // namespace VQEngine
