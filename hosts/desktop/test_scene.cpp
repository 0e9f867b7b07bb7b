/*
 * Builds a scene from a computed backdrop, small pictures found through the manifest, two labels
 * and a button, and hands it to the director. Pictures and labels that cannot be made are left
 * out, so the scene can run with few assets. The first start sets the sizes and runs the scene;
 * later ones only reload textures.
 */
#include "test_scene.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace desktop {

namespace {

constexpr float kDesignW = 960, kDesignH = 640;
constexpr int kBackdropW = 48, kBackdropH = 32;  // scaled by 20 to the design area

// A dark checker with a bright one-pixel frame, so the edges of the design area show.
engine::Texture* makeBackdrop() {
    std::vector<std::uint8_t> rgba(kBackdropW * kBackdropH * 4);
    for (int y = 0; y < kBackdropH; ++y) {
        for (int x = 0; x < kBackdropW; ++x) {
            // Rows follow one another at four bytes a pixel: x 5, y 2 starts at (2 * 48 + 5) * 4 =
            // 404.
            std::uint8_t* p = &rgba[(y * kBackdropW + x) * 4];
            bool edge = x == 0 || y == 0 || x == kBackdropW - 1 || y == kBackdropH - 1;
            // Squares are 4 pixels wide, 80 design units once scaled. At x 5, y 2 the sum is 1 +
            // 0, odd, so the lighter colour is used.
            bool dark = (x / 4 + y / 4) % 2 == 0;
            p[0] = edge ? 255 : dark ? 30 : 45;
            p[1] = edge ? 200 : dark ? 50 : 70;
            p[2] = edge ? 0 : dark ? 90 : 120;
            p[3] = 255;
        }
    }
    return engine::Texture::createFromPixels(kBackdropW, kBackdropH, std::move(rgba));
}

// The game's pictures differ from build to build; the manifest says which exist. Only
// small ones are taken, so the labels and the backdrop stay in sight.
std::vector<std::string> smallImageNames(std::size_t wanted) {
    constexpr float kMaxSide = 260;
    std::vector<std::string> names;
    auto text = engine::FileUtils::instance().readText("manifest.txt");
    if (!text) return names;
    std::istringstream lines(*text);
    std::string kind, file;
    // The count is tested first, so no further picture is loaded once enough are found. Words are
    // read in pairs, which needs file names without spaces.
    while (names.size() < wanted && lines >> kind >> file) {
        if (kind != "image") continue;
        // The size is known only after loading, so each candidate is loaded to be measured.
        engine::Texture* t = engine::TextureCache::instance().addImage(file);
        if (t && t->pixelsWide() <= kMaxSide && t->pixelsHigh() <= kMaxSide) names.push_back(file);
    }
    // Names are returned, not textures, so nothing here depends on a measured texture staying in
    // the cache.
    engine::TextureCache::instance().removeUnusedTextures();
    return names;
}

engine::Scene* buildTestScene() {
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* layer = engine::Layer::create();
    scene->addChild(layer, 0, 1);

    if (engine::Texture* backdropTexture = makeBackdrop()) {
        engine::Sprite* backdrop = engine::Sprite::createWithTexture(backdropTexture);
        backdrop->setAnchorPoint(engine::Vec2(0, 0));
        // One factor fits both sides: 960 / 48 and 640 / 32 are both 20.
        backdrop->setScale(kDesignW / kBackdropW);
        layer->addChild(backdrop, -1);
    }

    const std::vector<std::string> images = smallImageNames(3);
    if (!images.empty()) {
        if (engine::Sprite* sprite = engine::Sprite::create(images.front())) {
            sprite->setPosition(kDesignW * 0.25f, kDesignH * 0.5f);
            layer->addChild(sprite, 1);
        }
    }

    engine::LabelBMFont* bitmapLabel =
        engine::LabelBMFont::create("PIT CREW 1:23.456", "QRN_Font.fnt");
    if (bitmapLabel) {
        bitmapLabel->setPosition(kDesignW * 0.5f, kDesignH * 0.85f);
        layer->addChild(bitmapLabel, 2);
    }
    engine::LabelTTF* ttfLabel = engine::LabelTTF::create("Tap the button", "Arial", 30);
    if (ttfLabel) {
        ttfLabel->setPosition(kDesignW * 0.7f, kDesignH * 0.3f);
        layer->addChild(ttfLabel, 2);
    }

    // The first picture is the sprite above and the next two are the button's, so with fewer than
    // three there is no button.
    if (images.size() >= 3) {
        // Shared, because a menu may run a copy of its callback.
        auto taps = std::make_shared<int>(0);
        // The callback holds the label as a plain pointer, so the label must live as long as the
        // button. It may be null, and taps are then counted without being shown.
        engine::MenuItemSprite* button =
            engine::MenuItemImage::create(images[1], images[2], [ttfLabel, taps](engine::Ref*) {
                ++*taps;
                if (ttfLabel) ttfLabel->setString("Tapped " + std::to_string(*taps) + "x");
            });
        if (button) {
            button->setPosition(kDesignW * 0.7f, kDesignH * 0.55f);
            engine::Menu* menu = engine::Menu::createWithItems({button});
            layer->addChild(menu, 1);
        }
    }
    return scene;
}

bool started = false;

}  // namespace

void startTestScene(int width, int height) {
    engine::Director& director = engine::Director::instance();
    // A later call keeps the running scene and does not read the new width and height.
    if (started) {
        engine::TextureCache::instance().reloadAllTextures();
        return;
    }
    started = true;
    director.setFrameSize(float(width), float(height));
    director.setDesignResolution(kDesignW, kDesignH);
    director.setAnimationInterval(1.0 / 60);
    director.runWithScene(buildTestScene());
    engine::log("test scene running");
}

}  // namespace desktop
