/*
 * Shared steps for menu screens, from setting up to tearing down. A screen turns its table into a
 * layout list, puts a background under it, may widen buttons over their captions once the menu
 * exists, and finally releases its sheet.
 */
#include "menus/menu_building.h"

#include <algorithm>

#include "app/game_application.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "layout/window_fit.h"

VQEngine::LayoutList makeLayoutList(const LayoutEntry* entries, std::size_t count) {
    VQEngine::LayoutList items;
    items.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        // One item per row, none skipped or reordered, because list indexes later become tags.
        items.emplace_back(GameApplication::getItem(entries[i].image, entries[i].x, entries[i].y));
    }
    VQEngine::convertToDesignUnits(items, engine::Director::instance().getWinSize().width);
    return items;
}

engine::Sprite* addWindowBackground(engine::Node* layer, const char* file) {
    engine::Sprite* background = engine::Sprite::create(file);
    // With no picture the layer is left untouched and the caller gets null.
    if (!background) return nullptr;
    pitcrew::fitToWindow(background);
    layer->addChild(background, 0);
    return background;
}

void releaseScreenSheet(engine::Node* screen, const char* sheet) {
    // Children go first: their sprites hold the textures, which would otherwise still count as
    // used in the last step.
    screen->removeAllChildren();
    engine::SpriteFrameCache::instance().removeSpriteFramesFromFile(sheet);
    // What the next screen uses is held by its sprites already and stays.
    engine::TextureCache::instance().removeUnusedTextures();
}

// Grows the button to the rectangle enclosing both. A button spanning x 100 to 200 and a caption
// spanning 80 to 220 give left 80, width 140 and a shift of 20; with anchor 0.5 the new x is 80 +
// 70 = 150.
void joinCaptionToButton(engine::MenuItem* button, const engine::Node* caption) {
    if (!button || !caption) return;
    const engine::Rect own = button->rect(), words = caption->boundingBox();
    const float left = std::min(own.minX(), words.minX());
    const float bottom = std::min(own.minY(), words.minY());
    const float right = std::max(own.maxX(), words.maxX());
    const float top = std::max(own.maxY(), words.maxY());
    // The pictures sit at offsets from the item's lower-left corner, which moves.
    const engine::Vec2 shift(own.minX() - left, own.minY() - bottom);
    for (const auto& picture : button->getChildren())
        picture->setPosition(picture->getPosition() + shift);
    button->setContentSize(engine::Size(right - left, top - bottom));
    const engine::Vec2 anchor = button->getAnchorPoint();
    button->setPosition(left + anchor.x * (right - left), bottom + anchor.y * (top - bottom));
}
