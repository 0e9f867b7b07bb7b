/*
 * Lets one finger at a time work a set of buttons. A menu remembers the touch it accepted,
 * highlights whichever item lies under it as it moves, and on release activates the item found
 * there. Items react to being selected, unselected or enabled by changing their look: the sprite
 * kind shows one of up to three pictures or shrinks and darkens its normal one, and the toggle
 * kind passes the state to the item it shows. Activation ends in the item's callback, which may
 * tear down the menu, so objects are retained around it.
 */
#include "engine/menu.h"

#include "engine/director.h"
#include "engine/sprite.h"

namespace engine {

// --- Menu -------------------------------------------------------------------------------

Menu* Menu::create() {
    return createAndInit(new Menu());
}

Menu* Menu::createWithItems(const std::vector<MenuItem*>& items) {
    Menu* menu = create();
    if (!menu) return nullptr;
    for (MenuItem* item : items)
        if (item) menu->addChild(item);
    return menu;
}

bool Menu::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    setPosition(0, 0);
    setContentSize(Director::instance().getWinSize());
    return true;
}

MenuItem* Menu::itemForTouch(Touch* touch) const {
    // An item's rect() is in its parent's space, so the point is brought into the menu's own.
    const Vec2 p = convertToNodeSpace(touch->getLocation());
    const auto& children = getChildren();
    // Topmost item first, as drawn.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(p))
            return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selected_) return;
    // selected_ is switched before either item is told, and old keeps the previous item alive
    // through its call.
    RefPtr<MenuItem> old = std::move(selected_);
    selected_ = item;
    if (old) old->unselected();
    if (item) item->selected();
}

// True means the touch is now tracked; one that hits no item is refused and leaves the menu free
// for another.
bool Menu::touchBegan(Touch* touch) {
    // One finger at a time works a menu.
    if (!touch || trackedTouch_ || !enabled_ || !isVisibleInTree()) return false;
    MenuItem* item = itemForTouch(touch);
    if (!item) return false;
    trackedTouch_ = touch;
    select(item);
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!touch || touch != trackedTouch_) return;
    // Sliding off all items deselects without ending the tracking, so sliding back selects again.
    select(itemForTouch(touch));
}

void Menu::touchEnded(Touch* touch) {
    if (!touch || touch != trackedTouch_) return;
    RefPtr<Menu> keep(this);
    // Judged where the finger lifts, so a release outside does nothing even when the host
    // sent no move before it.
    select(itemForTouch(touch));
    // The menu's touch state is cleared before the callback runs, so a touch begun from within it
    // can be accepted.
    RefPtr<MenuItem> item = std::move(selected_);
    trackedTouch_ = nullptr;
    if (!item) return;
    item->unselected();
    item->activate();
}

void Menu::touchCancelled(Touch* touch) {
    if (!touch || touch != trackedTouch_) return;
    select(nullptr);
    trackedTouch_ = nullptr;
}

// --- MenuItem ---------------------------------------------------------------------------

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // Copies: the callback may replace itself or remove this item from its menu.
    RefPtr<MenuItem> keep(this);
    MenuCallback callback = callback_;
    callback(this);
}

Rect MenuItem::rect() const {
    return boundingBox();
}

// --- MenuItemSprite ---------------------------------------------------------------------

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* pressed, Node* disabled,
                                       MenuCallback callback) {
    if (!normal) return nullptr;
    MenuItemSprite* item = createAndInit(new MenuItemSprite());
    if (!item) return nullptr;
    item->normal_ = normal;
    item->pressed_ = pressed;
    item->disabled_ = disabled;
    item->addImage(normal);
    item->addImage(pressed);
    item->addImage(disabled);
    // The touch area is the normal picture as scaled: 100 by 40 at 0.5 gives 50 by 20. Later
    // sinking leaves it unchanged.
    const Size size = normal->getContentSize();
    item->setContentSize(Size(size.width * normal->getScaleX(), size.height * normal->getScaleY()));
    item->callback_ = std::move(callback);
    item->updateImages();
    return item;
}

void MenuItemSprite::addImage(Node* image) {
    // One node may serve in two roles; it is added once.
    if (!image || image->getParent() == this) return;
    // Lower-left anchoring keeps a given position as an offset from the item's corner.
    image->setAnchorPoint(Vec2(0, 0));
    addChild(image);
}

void MenuItemSprite::updateImages() {
    // A disabled picture wins over the pressed one; the normal one is shown when neither applies.
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (selected_ && pressed_)
        shown = pressed_;
    for (Node* image : {normal_.get(), pressed_.get(), disabled_.get()})
        if (image) image->setVisible(image == shown);
    setSunk(selected_ && !pressed_ && shown == normal_);
}

namespace {
// How a one-picture button looks while a finger holds it.
constexpr float kSunkScale = 0.94f;
constexpr float kSunkShade = 0.7f;
}  // namespace

void MenuItemSprite::setSunk(bool sunk) {
    // Returning on no change matters: saving the rest state twice would record the shrunken values
    // as the resting ones.
    if (sunk == sunk_ || !normal_) return;
    sunk_ = sunk;
    if (sunk) {
        restColour_ = normal_->getColor();
        restPosition_ = normal_->getPosition();
        restScaleX_ = normal_->getScaleX();
        restScaleY_ = normal_->getScaleY();
        const Size size = normal_->getContentSize();
        const float w = size.width * restScaleX_, h = size.height * restScaleY_;
        // A picture 100 wide shrinks to 94 and moves right by 3, leaving 3 on each side; a colour
        // channel of 255 becomes 178.
        normal_->setScaleX(restScaleX_ * kSunkScale);
        normal_->setScaleY(restScaleY_ * kSunkScale);
        // Anchored at its lower-left corner, it moves in by half of what it lost.
        normal_->setPosition(restPosition_ +
                             Vec2(w * (1 - kSunkScale) / 2, h * (1 - kSunkScale) / 2));
        normal_->setColor(Color3B(static_cast<std::uint8_t>(restColour_.r * kSunkShade),
                                  static_cast<std::uint8_t>(restColour_.g * kSunkShade),
                                  static_cast<std::uint8_t>(restColour_.b * kSunkShade)));
    } else {
        normal_->setScaleX(restScaleX_);
        normal_->setScaleY(restScaleY_);
        normal_->setPosition(restPosition_);
        normal_->setColor(restColour_);
    }
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImages();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImages();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImages();
}

MenuItemSprite* MenuItemImage::create(const std::string& normalFile, const std::string& pressedFile,
                                      MenuCallback callback) {
    Sprite* normal = Sprite::create(normalFile);
    if (!normal) return nullptr;
    // Without a pressed picture the item falls back to sinking the normal one.
    Sprite* pressed = pressedFile.empty() ? nullptr : Sprite::create(pressedFile);
    return MenuItemSprite::create(normal, pressed, nullptr, std::move(callback));
}

// --- MenuItemToggle ---------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, MenuCallback callback) {
    MenuItemToggle* toggle = createAndInit(new MenuItemToggle());
    if (!toggle) return nullptr;
    for (MenuItem* item : items)
        if (item) toggle->items_.emplace_back(item);
    toggle->callback_ = std::move(callback);
    // Starting at -1 lets index 0 pass the no-change test and leaves no old item to remove.
    toggle->index_ = -1;
    toggle->setSelectedIndex(0);
    toggle->index_ = 0;
    return toggle;
}

void MenuItemToggle::setSelectedIndex(int index) {
    if (index < 0 || index >= int(items_.size()) || index == index_) return;
    // The old item stays owned by items_, and without cleanup it keeps its actions and scheduled
    // callbacks.
    if (MenuItem* old = getSelectedItem()) removeChild(old, false);
    index_ = index;
    MenuItem* item = items_[std::size_t(index)];
    // The shown item fills the toggle, lower-left at its corner.
    const Size size = item->getContentSize();
    setContentSize(size);
    // An 80 by 30 item anchored at its middle goes to (40, 15).
    const Vec2 anchor = item->getAnchorPoint();
    item->setPosition(anchor.x * size.width, anchor.y * size.height);
    addChild(item);
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    if (index_ < 0 || index_ >= int(items_.size())) return nullptr;
    return items_[std::size_t(index_)];
}

void MenuItemToggle::activate() {
    if (!enabled_) return;
    // Steps to the next item, wrapping to the first, before the callback runs, so the callback
    // reads the new choice.
    if (!items_.empty()) setSelectedIndex((index_ + 1) % int(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    // Hidden items are updated too, so one shown later already has the right state.
    for (auto& item : items_) item->setEnabled(e);
}

}  // namespace engine
