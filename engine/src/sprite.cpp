/*
 * Gives a node a picture and draws it as one textured quad. Creators return null when there is no
 * picture to show; otherwise they hand the work to setTexture or setSpriteFrame. Those two fill
 * the shared state of texture, rectangle, turn, offset and content size, which draw later turns
 * into corners and texture coordinates. The rectangle is in page pixels and unrotated, while the
 * content box may be larger when the picture was trimmed.
 */
#include "engine/sprite.h"

#include <utility>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

namespace {

// For example "ui/hero.png" gives "hero.png", and a null texture gives an empty name.
std::string fileNameOf(const Texture* texture) {
    if (!texture) return std::string();
    const std::string& path = texture->sourcePath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

Rect wholeOf(const Texture* texture) {
    return Rect(0, 0, float(texture->pixelsWide()), float(texture->pixelsHigh()));
}

}  // namespace

Sprite* Sprite::create(const std::string& fileName) {
    Texture* texture = TextureCache::instance().addImage(fileName);
    if (!texture) return nullptr;
    Sprite* sprite = create();
    sprite->setTexture(texture, wholeOf(texture));
    // Set after setTexture, which stores the bare file name; this puts back the name as asked for,
    // folder included.
    sprite->pictureName_ = fileName;
    return sprite;
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) return nullptr;
    Sprite* sprite = createWithSpriteFrame(frame);
    sprite->pictureName_ = frameName;
    return sprite;
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    if (!texture) return nullptr;
    Sprite* sprite = create();
    sprite->setTexture(texture, wholeOf(texture));
    return sprite;
}

Sprite* Sprite::create() {
    return createAndInit(new Sprite());
}

// A sprite that already has a rectangle keeps it, along with its turn, offset and content size, so
// it shows the same pixel region of the new texture.
void Sprite::setTexture(Texture* texture) {
    // A sprite that had no picture yet has no rectangle to keep: it shows the whole texture.
    const bool noRect = rect_.size.width <= 0 || rect_.size.height <= 0;
    if (texture && noRect) {
        setTexture(texture, wholeOf(texture));
        return;
    }
    texture_ = texture;
    frame_.reset();
    pictureName_ = fileNameOf(texture);
}

void Sprite::setTexture(Texture* texture, const Rect& rect) {
    texture_ = texture;
    frame_.reset();
    setTextureRect(rect);
    pictureName_ = fileNameOf(texture);
}

// The offset is cleared here, so a caller that has one must set it afterwards, as setSpriteFrame
// does. A 60x40 picture trimmed from 100x80 gets a 100x80 content box; without an untrimmed size
// the box is 60x40.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmed) {
    rect_ = rect;
    rectRotated_ = rotated;
    frameOffset_ = Vec2();
    const bool trimmed = untrimmed.width > 0 && untrimmed.height > 0;
    setContentSize(trimmed ? untrimmed : rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    RefPtr<SpriteFrame> keep(frame);  // the frame may be the one we are replacing
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
    frameOffset_ = frame->getOffset();
    frame_ = std::move(keep);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    SpriteFrame* frame = SpriteFrameCache::instance().spriteFrameByName(frameName);
    if (!frame) {
        log("sprite frame %s is not in the frame cache; the sprite keeps its picture",
            frameName.c_str());
        return;
    }
    setSpriteFrame(frame);
    pictureName_ = frameName;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld, std::uint8_t opacity) {
    const Texture* texture = texture_.get();
    const float w = rect_.size.width, h = rect_.size.height;
    // The texture's sides divide the coordinates below, so a zero side must stop here.
    if (!texture || w <= 0 || h <= 0 || texture->pixelsWide() <= 0 || texture->pixelsHigh() <= 0)
        return;

    // The picture (trimmed or not) sits centred in the content box, moved by its offset;
    // a flip mirrors it inside the box, offset included.
    const Size& box = getContentSize();
    // With a 100x80 box, a 60x40 picture and offset (5, -3), left is 20 + 5 = 25 and bottom is 20
    // - 3 = 17; flipped both ways they become 15 and 23.
    const float left = (box.width - w) / 2 + (flipX_ ? -frameOffset_.x : frameOffset_.x);
    const float bottom = (box.height - h) / 2 + (flipY_ ? -frameOffset_.y : frameOffset_.y);
    const Vec2 corner[4] = {
        {left, bottom}, {left + w, bottom}, {left, bottom + h}, {left + w, bottom + h}};

    const float pw = float(texture->pixelsWide()), ph = float(texture->pixelsHigh());
    const float u0 = rect_.minX() / pw, v0 = rect_.minY() / ph;
    struct UV {
        float u, v;
    } uv[4];  // picture corners BL, BR, TL, TR
    if (!rectRotated_) {
        // Corners count up from the bottom but v counts down from the top of the page, so the
        // bottom corners take the larger v1.
        const float u1 = (rect_.minX() + w) / pw, v1 = (rect_.minY() + h) / ph;
        uv[0] = {u0, v1};
        uv[1] = {u1, v1};
        uv[2] = {u0, v0};
        uv[3] = {u1, v0};
    } else {
        // Stored turned a quarter clockwise: the picture's left edge runs along the top of
        // the page region, its top edge down the region's right side.
        const float u1 = (rect_.minX() + h) / pw, v1 = (rect_.minY() + w) / ph;
        // A 30x40 picture at (10, 20) on a 100x100 page covers 40 across and 30 down, so u runs
        // from 0.1 to 0.5 and v from 0.2 to 0.5.
        uv[0] = {u0, v0};
        uv[1] = {u0, v1};
        uv[2] = {u1, v0};
        uv[3] = {u1, v1};
    }
    // Flips trade texture coordinates between fixed corners. As uv is already in picture order,
    // the same swaps serve turned and unturned frames.
    if (flipX_) {
        std::swap(uv[0], uv[1]);
        std::swap(uv[2], uv[3]);
    }
    if (flipY_) {
        std::swap(uv[0], uv[2]);
        std::swap(uv[1], uv[3]);
    }

    Quad quad;
    quad.texture = texture;
    for (int i = 0; i < 4; ++i) {
        const Vec2 p = nodeToWorld.apply(corner[i]);
        quad.corners[i] = Vertex{p.x, p.y, uv[i].u, uv[i].v};
    }
    const Color3B& c = getColor();
    quad.color = Color4B(c.r, c.g, c.b, opacity);
    renderer.drawQuad(quad);
}

}  // namespace engine
