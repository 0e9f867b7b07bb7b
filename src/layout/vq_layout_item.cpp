/*
 * Creates layout items and converts a list's coordinates in place.
 */
#include "layout/vq_layout_item.h"

namespace VQEngine {

namespace {
constexpr float kPointsToDesign = 2.0f;
constexpr float kDesignWidth = 960.0f;
}  // namespace

VQLayoutItem* VQLayoutItem::create() {
    auto* item = new VQLayoutItem();
    item->autorelease();
    return item;
}

void convertToDesignUnits(LayoutList& items, float windowWidth) {
    // A window 1136 wide gives 88, so left 10 becomes 108 while top 10 becomes just 20.
    const float offsetX = (windowWidth - kDesignWidth) / 2;
    for (auto& item : items) {
        item->left = item->left * kPointsToDesign + offsetX;
        item->top = item->top * kPointsToDesign;
    }
}

}  // namespace VQEngine
