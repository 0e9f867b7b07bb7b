#pragma once

#include <cstddef>

#include "layout/vq_layout_item.h"

namespace engine {
class MenuItem;
class Node;
class Sprite;
}  // namespace engine

// One row of a screen's layout table: image name and top-left corner in layout points.
struct LayoutEntry {
    const char* image;
    float x, y;
};

// The screen's items in table order, converted to design units.
VQEngine::LayoutList makeLayoutList(const LayoutEntry* entries, std::size_t count);

template <std::size_t N>
VQEngine::LayoutList makeLayoutList(const LayoutEntry (&entries)[N]) {
    return makeLayoutList(entries, N);
}

// The picture `file` stretched over the whole window, centred, at z 0 of `layer`.
engine::Sprite* addWindowBackground(engine::Node* layer, const char* file);

// For a screen's destructor: lets go of its pictures and of the frames its sprite sheet
// `sheet` added, so the next screen does not carry this one's page.
void releaseScreenSheet(engine::Node* screen, const char* sheet);

// Makes the button's touch area take in `caption` (a picture beside it in the menu's space):
// a tap on the words is a tap on the button. The button's pictures stay where they are.
void joinCaptionToButton(engine::MenuItem* button, const engine::Node* caption);
