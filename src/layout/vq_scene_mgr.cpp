/*
 * Walks a range of layout items and turns each group of images into a sprite on the node or a
 * button in one shared menu. The loop hands its index to GroupBuilder, which picks a method by the
 * name's first two letters and moves the index past the partner images it uses. The loop then
 * places the result at the point of the group's first image and tags it with the index reached.
 * Source snippets gather along the way and are written once the menu has joined the node.
 */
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

// toupper is undefined for negative values other than EOF, so the cast keeps bytes above 127 in
// range where char is signed.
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

namespace {

// What one group of the list became: a picture for the node, a button for the menu, or a
// stop (a partner image past the range's end).
struct Built {
    // At most one of these two is set. Both null without a stop means nothing to add: an unknown
    // prefix or a missing picture.
    engine::Sprite* sprite = nullptr;
    engine::MenuItem* button = nullptr;
    bool stop = false;
};

// Turns the groups of items [j, end) into nodes, one kind of image a method. A method that
// needs partner images takes them from the list after the group's first item, whatever
// their names, moving `j` past them.
class GroupBuilder {
  public:
    GroupBuilder(const engine::MenuCallback& redirector, const LayoutList& items, int end,
                 bool adjustPressed, DeveloperSnippets& snippets)
        : redirector_(redirector),
          items_(items),
          end_(end),
          adjustPressed_(adjustPressed),
          snippets_(snippets) {}

    Built build(const std::string& prefix, const std::string& fileName, const std::string& handler,
                int& j) {
        // Keeps the address of the caller's loop counter, so a step made in nextPartner is a step
        // of the loop too.
        j_ = &j;
        if (prefix == "im") return picture(fileName);
        if (prefix == "bi") return spriteButtonHalf(fileName, handler);
        if (prefix == "b1") return oneImageButton(fileName, handler);
        if (prefix == "b2") return pressedButton(fileName, handler);
        if (prefix == "b3") return threeStateButton(fileName, handler);
        if (prefix == "t2") return toggle(fileName, handler);
        return {};
    }

  private:
    const VQLayoutItem* nextPartner() {
        // Moves first, then checks: with end 5 and the counter at 4 it reaches 5 and returns null,
        // and with the counter at 3 it returns item 4.
        if (++*j_ >= end_) {
            engine::trace("Error, next image is greater than end index\n");
            return nullptr;
        }
        return items_[*j_];
    }

    Built picture(const std::string& fileName) {
        Built built;
        built.sprite = createSpriteByName(fileName);
        engine::trace("node is a sprite\n");
        return built;
    }

    // Pairs: the first half shows, the second (the highlight) starts hidden.
    Built spriteButtonHalf(const std::string& fileName, const std::string& handler) {
        Built built;
        built.sprite = createSpriteByName(fileName);
        // The flag outlives one call because each half arrives as its own item. Items of other
        // kinds in between leave it alone, and a lone half at the end of the range simply stays
        // visible.
        if (!secondHalf_) {
            secondHalf_ = true;
        } else {
            if (built.sprite) built.sprite->setVisible(false);
            secondHalf_ = false;
            snippets_.addSpriteButton(handler, *j_);
        }
        return built;
    }

    Built oneImageButton(const std::string& fileName, const std::string& handler) {
        Built built;
        if (engine::Sprite* normal = createSpriteByName(fileName))
            built.button = engine::MenuItemSprite::create(normal, nullptr, nullptr, redirector_);
        snippets_.addButton(handler, *j_);
        return built;
    }

    Built pressedButton(const std::string& fileName, const std::string& handler) {
        const VQLayoutItem* item = items_[*j_];
        engine::log("imageNamezzb2 : %s", item->imageName.c_str());
        engine::Sprite* normal = createSpriteByName(fileName);
        const VQLayoutItem* pressedItem = nextPartner();
        if (!pressedItem) return stop();
        engine::Sprite* pressed = spriteOf(pressedItem);
        engine::trace("strFile: %s\n", fileNameOf(pressedItem->imageName).c_str());
        engine::trace("btnDown: %p\n", static_cast<void*>(pressed));
        // The offset needs both items, which is why `item` was read before nextPartner moved the
        // counter.
        if (adjustPressed_ && pressed) VQSceneMgr::adjustNode(pressed, pressedItem, item);
        Built built;
        if (normal)
            built.button = engine::MenuItemSprite::create(normal, pressed, nullptr, redirector_);
        snippets_.addButton(handler, *j_);
        return built;
    }

    Built threeStateButton(const std::string& fileName, const std::string& handler) {
        engine::Sprite* normal = createSpriteByName(fileName);
        const VQLayoutItem* pressedItem = nextPartner();
        if (!pressedItem) return stop();
        engine::Sprite* pressed = spriteOf(pressedItem);
        // Two steps from the first image: a group starting at 7 takes 8 and 9 and gets tag 9. Its
        // pressed image is not offset, whatever adjustPressed_ says.
        const VQLayoutItem* disabledItem = nextPartner();
        if (!disabledItem) return stop();
        engine::Sprite* disabled = spriteOf(disabledItem);
        Built built;
        if (normal)
            built.button = engine::MenuItemSprite::create(normal, pressed, disabled, redirector_);
        snippets_.addButton(handler, *j_);
        return built;
    }

    Built toggle(const std::string& fileName, const std::string& handler) {
        engine::Sprite* first = createSpriteByName(fileName);
        const VQLayoutItem* secondItem = nextPartner();
        if (!secondItem) return stop();
        engine::Sprite* second = spriteOf(secondItem);
        Built built;
        // Both pictures must exist for a toggle; the counter has moved past the second either way.
        if (first && second) {
            std::vector<engine::MenuItem*> states = {
                engine::MenuItemSprite::create(first, nullptr),
                engine::MenuItemSprite::create(second, nullptr),
            };
            built.button = engine::MenuItemToggle::create(states, redirector_);
        }
        snippets_.addButton(handler, *j_);
        return built;
    }

    static Built stop() {
        Built built;
        built.stop = true;
        return built;
    }

    const engine::MenuCallback& redirector_;
    const LayoutList& items_;
    const int end_;
    const bool adjustPressed_;
    DeveloperSnippets& snippets_;
    int* j_ = nullptr;
    bool secondHalf_ = false;
};

}  // namespace

void VQSceneMgr::initSpritesInNode(const engine::MenuCallback& redirector,
                                   const std::string& className, engine::Node* node,
                                   const LayoutList& items, int start, int end, int mode,
                                   bool adjustPressed) {
    // A range past the list behaves as if the list ended there.
    end = std::min(end, static_cast<int>(items.size()));
    // Raises a negative start to the first item; a start at or past the end skips the loop but
    // still adds an empty menu.
    start = std::max(start, 0);

    const engine::Size windowSize = engine::Director::instance().getWinSize();
    engine::RefPtr<engine::Menu> menu = engine::Menu::create();
    // A zero position and anchor keep button coordinates equal to those of the pictures added
    // straight to the node.
    menu->setPosition(0, 0);
    menu->setAnchorPoint(engine::Vec2(0, 0));
    DeveloperSnippets snippets(className);
    GroupBuilder builder(redirector, items, end, adjustPressed, snippets);

    for (int j = start; j < end; ++j) {
        // Taken before build moves j, so a group is placed by its first image: a b2 pair at 3 and
        // 4 stands where item 3 says but is tagged 4.
        const VQLayoutItem* item = items[j];
        engine::log("imageNamezz : %s", item->imageName.c_str());
        const std::string fileName = fileNameOf(item->imageName);
        const std::string baseName = baseNameOf(fileName);
        snippets.addTagDefinition(baseName, j);
        engine::trace("strFile: %s\n", fileName.c_str());

        // substr(0, 2) also accepts a name shorter than two characters, which then matches no
        // prefix.
        const Built built =
            builder.build(fileName.substr(0, 2), fileName, capitalised(baseName), j);
        // A group cut short by the range's end stops everything: no menu, no snippets.
        if (built.stop) return;
        if (built.sprite) {
            adjustNode(built.sprite, item, mode, windowSize);
            node->addChild(built.sprite, 0, j);
        } else if (built.button) {
            adjustNode(built.button, item, mode, windowSize);
            // The index serves as both z order and tag, so a later button lies above an earlier
            // one.
            menu->addChild(built.button, j, j);
        }
    }

    // The tag lies far above list indices, so the menu is found without clashing with a picture's
    // tag.
    node->addChild(menu, 0, kMenuTag);
    snippets.write();
}

void VQSceneMgr::adjustNode(engine::Node* node, const VQLayoutItem* item, int mode,
                            const engine::Size& windowSize) {
    const engine::Rect box = node->boundingBox();
    const float w = box.size.width;
    const float h = box.size.height;
    // Layout measures down from the top, the engine up from the bottom: top 40 in a window 640
    // high gives 600.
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
            // A 100 x 60 node at left 20 with topY 600 gets its centre at (70, 570), its top-left
            // corner still at (20, 600).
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
    // Each left carries the same centring offset, which cancels here: 426 and 402 give 24, and
    // adding 88 to both changes nothing.
    node->setPosition(pressedItem->left - normalItem->left, pressedItem->top - normalItem->top);
}

}  // namespace VQEngine
