#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

using MenuCallback = std::function<void(Ref* sender)>;

// Base of the things a menu holds.
class MenuItem : public Node {
  public:
    void setCallback(MenuCallback cb) { callback_ = std::move(cb); }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    // Runs the callback (a toggle first switches its state).
    virtual void activate();
    // The item's rectangle in its parent's (the menu's) space.
    Rect rect() const;

  protected:
    MenuItem() { setAnchorPoint(Vec2(0.5f, 0.5f)); }
    MenuCallback callback_;
    bool enabled_ = true;
    bool selected_ = false;
};

// Holds menu items and claims the touches that begin on one of them. A touch that begins on
// a visible, enabled item selects it; moving off unselects it; releasing inside the item
// fires its callback with the item as sender. A hidden menu (or one in a hidden subtree)
// takes no touches. Anchor (0,0), content size = design size, so item positions are in the
// menu's parent space when the menu sits at the origin.
class Menu : public Node {
  public:
    static Menu* create();
    static Menu* createWithItems(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // Touch handling, called by the director. Began returns true when the menu claims it.
    bool touchBegan(Touch* touch);
    void touchMoved(Touch* touch);
    void touchEnded(Touch* touch);
    void touchCancelled(Touch* touch);

    MenuItem* selectedItem() const { return selected_; }

  protected:
    bool init() override;

  private:
    MenuItem* itemForTouch(Touch* touch) const;
    // Moves the selection to `item` (or to none).
    void select(MenuItem* item);
    bool enabled_ = true;
    RefPtr<MenuItem> selected_;  // held: a handler may remove the item mid-gesture
    RefPtr<Touch> trackedTouch_;
};

// A button made of up to three images (any nodes, usually sprites). The images are re-anchored
// at their lower-left corner and keep the positions they have, so a pressed image may be
// offset from the normal one. The item's content size is the normal image's. Without a pressed
// image, the normal one is drawn darker and a little smaller about its centre while held.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* pressed, Node* disabled = nullptr,
                                  MenuCallback callback = nullptr);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return pressed_; }
    Node* getDisabledImage() const { return disabled_; }

  private:
    void updateImages();
    void addImage(Node* image);
    void setSunk(bool sunk);
    RefPtr<Node> normal_, pressed_, disabled_;
    bool sunk_ = false;
    Color3B restColour_;
    Vec2 restPosition_;
    float restScaleX_ = 1, restScaleY_ = 1;
};

// A MenuItemSprite made from image files; null when the normal image cannot be loaded.
class MenuItemImage {
  public:
    static MenuItemSprite* create(const std::string& normalFile, const std::string& pressedFile,
                                  MenuCallback callback = nullptr);
};

// A switch between items (each usually a MenuItemSprite). It starts at index 0; each
// activation first moves to the next item, then runs the callback with the toggle as sender.
class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, MenuCallback callback);
    int getSelectedIndex() const { return index_; }
    void setSelectedIndex(int index);
    MenuItem* getSelectedItem() const;
    std::size_t itemCount() const { return items_.size(); }
    void activate() override;
    void selected() override;
    void unselected() override;
    // Also enables or disables every sub-item, so the shown one draws its matching image.
    void setEnabled(bool e) override;

  private:
    std::vector<RefPtr<MenuItem>> items_;
    int index_ = 0;
};

}  // namespace engine
