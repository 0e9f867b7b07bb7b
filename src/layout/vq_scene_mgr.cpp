#include "layout/vq_scene_mgr.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "layout/developer_snippets.h"
#include "layout/image_lookup.h"

namespace VQEngine {

namespace {

std::string baseNameOf(const std::string& fileName) {
    const std::size_t dot = fileName.find_last_of('.');
    return dot == std::string::npos ? fileName : fileName.substr(0, dot);
}

std::string capitalised(std::string name) {
    if (!name.empty()) name[0] = char(std::toupper(static_cast<unsigned char>(name[0])));
    return name;
}

engine::Sprite* spriteOf(const VQLayoutItem* item) {
    return createSpriteByName(fileNameOf(item->imageName));
}

}  // namespace

void VQSceneMgr::initSpritesInNode(const engine::MenuCallback& redirector,
                                   const std::string& className, engine::Node* node,
                                   const LayoutList& items, int start, int end) {
    engine::trace("node address : %d\n", static_cast<int>(reinterpret_cast<std::uintptr_t>(node)));
    initSpritesInNode(redirector, className, node, items, start, end, kPlaceTopLeft, true);
}

void VQSceneMgr::initSpritesInNode(const engine::MenuCallback& redirector,
                                   const std::string& className, engine::Node* node,
                                   const LayoutList& items, int start, int end, int mode,
                                   bool adjustPressed) {
    // A range past the list behaves as if the list ended there.
    end = std::min(end, static_cast<int>(items.size()));
    start = std::max(start, 0);

    const engine::Size windowSize = engine::Director::instance().getWinSize();
    engine::RefPtr<engine::Menu> menu = engine::Menu::create();
    menu->setPosition(0, 0);
    menu->setAnchorPoint(engine::Vec2(0, 0));
    DeveloperSnippets snippets(className);
    int spriteButtonHalf = 0;

    for (int j = start; j < end; ++j) {
        const VQLayoutItem* item = items[j];
        engine::log("imageNamezz : %s", item->imageName.c_str());
        const std::string fileName = fileNameOf(item->imageName);
        const std::string baseName = baseNameOf(fileName);
        const std::string prefix = fileName.substr(0, 2);
        snippets.addTagDefinition(baseName, j);
        const std::string handler = capitalised(baseName);
        engine::trace("strFile: %s\n", fileName.c_str());

        // Partner images follow the group's first item whatever their names.
        auto nextPartner = [&]() -> const VQLayoutItem* {
            if (++j >= end) {
                engine::trace("Error, next image is greater than end index\n");
                return nullptr;
            }
            return items[j];
        };

        engine::Sprite* sprite = nullptr;
        engine::MenuItem* button = nullptr;
        if (prefix == "im") {
            sprite = createSpriteByName(fileName);
            engine::trace("node is a sprite\n");
        } else if (prefix == "bi") {
            sprite = createSpriteByName(fileName);
            if (spriteButtonHalf == 0) {
                spriteButtonHalf = 1;
            } else {
                if (sprite) sprite->setVisible(false);
                spriteButtonHalf = 0;
                snippets.addSpriteButton(handler, j);
            }
        } else if (prefix == "b1") {
            if (engine::Sprite* normal = createSpriteByName(fileName)) {
                button = engine::MenuItemSprite::create(normal, nullptr, nullptr, redirector);
            }
            snippets.addButton(handler, j);
        } else if (prefix == "b2") {
            engine::log("imageNamezzb2 : %s", item->imageName.c_str());
            engine::Sprite* normal = createSpriteByName(fileName);
            const VQLayoutItem* pressedItem = nextPartner();
            if (!pressedItem) return;
            engine::Sprite* pressed = spriteOf(pressedItem);
            engine::trace("strFile: %s\n", fileNameOf(pressedItem->imageName).c_str());
            engine::trace("btnDown: %p\n", static_cast<void*>(pressed));
            if (adjustPressed && pressed) adjustNode(pressed, pressedItem, item);
            if (normal) {
                button = engine::MenuItemSprite::create(normal, pressed, nullptr, redirector);
            }
            snippets.addButton(handler, j);
        } else if (prefix == "b3") {
            engine::Sprite* normal = createSpriteByName(fileName);
            const VQLayoutItem* pressedItem = nextPartner();
            if (!pressedItem) return;
            engine::Sprite* pressed = spriteOf(pressedItem);
            const VQLayoutItem* disabledItem = nextPartner();
            if (!disabledItem) return;
            engine::Sprite* disabled = spriteOf(disabledItem);
            if (normal) {
                button = engine::MenuItemSprite::create(normal, pressed, disabled, redirector);
            }
            snippets.addButton(handler, j);
        } else if (prefix == "t2") {
            engine::Sprite* first = createSpriteByName(fileName);
            const VQLayoutItem* secondItem = nextPartner();
            if (!secondItem) return;
            engine::Sprite* second = spriteOf(secondItem);
            if (first && second) {
                std::vector<engine::MenuItem*> states = {
                    engine::MenuItemSprite::create(first, nullptr),
                    engine::MenuItemSprite::create(second, nullptr),
                };
                button = engine::MenuItemToggle::create(states, redirector);
            }
            snippets.addButton(handler, j);
        }

        if (sprite) {
            adjustNode(sprite, item, mode, windowSize);
            node->addChild(sprite, 0, j);
        } else if (button) {
            adjustNode(button, item, mode, windowSize);
            menu->addChild(button, j, j);
        }
    }

    node->addChild(menu, 0, kMenuTag);
    snippets.write();
}

void VQSceneMgr::adjustNode(engine::Node* node, const VQLayoutItem* item, int mode,
                            const engine::Size& windowSize) {
    const engine::Rect box = node->boundingBox();
    const float w = box.size.width;
    const float h = box.size.height;
    const float topY = windowSize.height - item->top;
    switch (mode) {
        case kPlaceTopLeft:
            node->setAnchorPoint(engine::Vec2(0, 1));
            node->setPosition(item->left, topY);
            break;
        case kPlaceTopRight:
            node->setAnchorPoint(engine::Vec2(1, 1));
            node->setPosition(item->left + w, topY);
            break;
        case kPlaceBottomLeft:
            node->setAnchorPoint(engine::Vec2(0, 0));
            node->setPosition(item->left, topY - h);
            break;
        case kPlaceBottomRight:
            node->setAnchorPoint(engine::Vec2(1, 0));
            node->setPosition(item->left + w, topY - h);
            break;
        case kPlaceCentre:
            node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
            node->setPosition(item->left + w / 2, topY - h / 2);
            break;
        default:
            break;
    }
}

void VQSceneMgr::adjustNode(engine::Node* node, const VQLayoutItem* pressedItem,
                            const VQLayoutItem* normalItem) {
    adjustNode(node, pressedItem, normalItem, 0);
}

void VQSceneMgr::adjustNode(engine::Node* node, const VQLayoutItem* pressedItem,
                            const VQLayoutItem* normalItem, int flag) {
    if (flag != 0) return;
    node->setAnchorPoint(engine::Vec2(0, 1));
    node->setPosition(pressedItem->left - normalItem->left, pressedItem->top - normalItem->top);
}

}  // namespace VQEngine
