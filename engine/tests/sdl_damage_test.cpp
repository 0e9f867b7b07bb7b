// Frames drawn only where they changed, over the frame kept from before, must be the frames
// drawn whole, pixel for pixel, whatever changed; and the comparison must see it when a kind
// of change is left out of the damage.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "engine/backend/damage_check.h"
#include "engine/frame_damage.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/scene.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "res_support.h"

namespace res {
namespace {

using engine::DamageCheck;
using engine::FrameDamage;
using engine::RefPtr;
using engine::Sprite;
using engine::Texture;

// A picture with a pattern and, unless `opaque`, see-through pixels, so the order of blending
// and every texel show in the pixels. An opaque one keeps a see-through rim: its middle is
// copied without blending.
RefPtr<Texture> picture(int w, int h, std::uint32_t seed, bool opaque) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> rgba(std::size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &rgba[(std::size_t(y) * w + x) * 4];
            p[0] = std::uint8_t(random()), p[1] = std::uint8_t(x * 7 + seed * 40);
            p[2] = std::uint8_t(y * 5);
            const bool rim = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
            p[3] = opaque && !rim ? 255 : std::uint8_t(random() | 0x20);
        }
    return RefPtr<Texture>(Texture::createFromPixels(w, h, std::move(rgba)));
}

// A scene of pictures of every sort the renderer draws differently (small and large, see-
// through and opaque, big enough to fade through a copy, parts of a page, parts stored turned)
// and two labels, changed frame by frame.
class Stage {
  public:
    explicit Stage(std::uint32_t seed) : random_(seed) {
        pictures_ = {picture(40, 30, 1, false),   picture(90, 70, 2, true),
                     picture(300, 260, 3, false), picture(200, 150, 4, true),
                     picture(40, 30, 5, false),   picture(64, 128, 6, false)};
        scene_ = engine::Scene::create();
        layer_ = engine::Layer::create();
        scene_->addChild(layer_);
        for (int i = 0; i < 14; ++i) addSprite();
        for (const char* text : {"1:23.4", "LAP 3"}) {
            engine::LabelTTF* label = engine::LabelTTF::create(text, "Arial", 28);
            label->setPosition(place());
            layer_->addChild(label, int(random_() % 5));
            labels_.push_back(label);
        }
        engine::Director::instance().runWithScene(scene_);
    }

    std::mt19937& random() { return random_; }
    Sprite& anySprite() { return *sprites_[random_() % sprites_.size()]; }
    engine::LabelTTF& anyLabel() { return *labels_[random_() % labels_.size()]; }
    engine::Layer& layer() { return *layer_; }
    Texture* anyPicture() { return pictures_[random_() % pictures_.size()].get(); }
    // Two pictures of one size: a change of picture that moves no corner.
    Texture* twin(const Texture* t) {
        return t == pictures_[0].get() ? pictures_[4].get() : pictures_[0].get();
    }
    engine::Vec2 place() {
        return engine::Vec2(float(random_() % 1000) - 20, float(random_() % 680) - 20);
    }

    void addSprite() {
        Sprite* s = Sprite::createWithTexture(anyPicture());
        s->setPosition(place());
        if (random_() % 4 == 0) s->setRotation(float(random_() % 4) * 90);
        layer_->addChild(s, int(random_() % 5));
        sprites_.push_back(s);
    }
    void removeSprite() {
        if (sprites_.size() < 4) return;
        const std::size_t i = random_() % sprites_.size();
        sprites_[i]->removeFromParent();
        sprites_.erase(sprites_.begin() + long(i));
    }
    // A part of its page, sometimes one stored a quarter turn.
    void showPart(Sprite& s) {
        const Texture* t = s.getTexture();
        const float w = float(t->pixelsWide()), h = float(t->pixelsHigh());
        const float pw = std::max(4.0f, w / 2), ph = std::max(4.0f, h / 2);
        const float x = float(random_() % int(w - pw + 1)), y = float(random_() % int(h - ph + 1));
        const bool turned = random_() % 3 == 0 && pw <= h && ph <= w;
        if (turned)
            s.setTextureRect(engine::Rect(std::min(x, h - pw), std::min(y, w - ph), ph, pw), true,
                             engine::Size(pw, ph));
        else
            s.setTextureRect(engine::Rect(x, y, pw, ph));
    }

  private:
    std::mt19937 random_;
    std::vector<RefPtr<Texture>> pictures_;
    RefPtr<engine::Scene> scene_;
    RefPtr<engine::Layer> layer_;
    std::vector<RefPtr<Sprite>> sprites_;
    std::vector<RefPtr<engine::LabelTTF>> labels_;
};

using Change = std::function<void(Stage&)>;

struct Kind {
    const char* what;
    Change change;
};

const std::vector<Kind>& kinds() {
    static const std::vector<Kind> all = {
        {"position", [](Stage& s) { s.anySprite().setPosition(s.place()); }},
        {"small step",
         [](Stage& s) {
             Sprite& p = s.anySprite();
             p.setPosition(p.getPosition() + engine::Vec2(0.37f, -1.5f));
         }},
        {"scale", [](Stage& s) { s.anySprite().setScale(0.4f + float(s.random()() % 20) / 10); }},
        {"turn", [](Stage& s) { s.anySprite().setRotation(float(s.random()() % 360)); }},
        {"quarter turn", [](Stage& s) { s.anySprite().setRotation(float(s.random()() % 4) * 90); }},
        {"mirror",
         [](Stage& s) {
             Sprite& p = s.anySprite();
             if (s.random()() % 2)
                 p.setFlipX(!p.isFlipX());
             else
                 p.setFlipY(!p.isFlipY());
         }},
        {"opacity", [](Stage& s) { s.anySprite().setOpacity(std::uint8_t(s.random()())); }},
        {"tint",
         [](Stage& s) {
             s.anySprite().setColor(
                 engine::Color3B{std::uint8_t(s.random()()), 255, std::uint8_t(s.random()())});
         }},
        {"frame", [](Stage& s) { s.showPart(s.anySprite()); }},
        {"picture",
         [](Stage& s) {
             Texture* t = s.anyPicture();
             s.anySprite().setTexture(
                 t, engine::Rect(0, 0, float(t->pixelsWide()), float(t->pixelsHigh())));
         }},
        {"visibility",
         [](Stage& s) {
             Sprite& p = s.anySprite();
             p.setVisible(!p.isVisible());
         }},
        {"order", [](Stage& s) { s.layer().reorderChild(&s.anySprite(), int(s.random()() % 5)); }},
        {"added", [](Stage& s) { s.addSprite(); }},
        {"removed", [](Stage& s) { s.removeSprite(); }},
        {"label text",
         [](Stage& s) { s.anyLabel().setString(std::to_string(s.random()() % 100000)); }},
        {"layer moved",
         [](Stage& s) { s.layer().setPosition(engine::Vec2(float(s.random()() % 9) - 4, 0)); }},
    };
    return all;
}

// One to four changes of any kind.
void mixedChanges(Stage& s) {
    for (int n = 1 + int(s.random()() % 4); n > 0; --n)
        kinds()[s.random()() % kinds().size()].change(s);
}

class Damage : public ResourceTest {
  protected:
    // A view of w x h pixels on the 960 x 640 design (each case resets the director).
    static void view(int w, int h) {
        director().reset();
        drainPool();
        director().setFrameSize(float(w), float(h));
        director().setDesignResolution(960, 640);
    }
    // Frames of `stage`, each after `change`, drawn both ways into a view of w x h pixels.
    void play(DamageCheck& check, Stage& stage, const Change& change, int frames) {
        director().setRenderer(&check);
        for (int i = 0; i < frames; ++i) {
            change(stage);
            frame();
            if (check.lastDifferingPixels()) {
                ADD_FAILURE() << "frame " << i << ": " << check.lastDifferingPixels()
                              << " pixels differ";
                break;
            }
        }
        director().setRenderer(nullptr);
    }
};

TEST_F(Damage, EveryKindOfChangeDrawsTheSamePixelsAsTheWholeFrame) {
    struct Size {
        int w, h;
    };
    // Pixel for pixel, and scaled with bars beside the design area.
    for (const Size size : {Size{960, 640}, Size{1003, 560}}) {
        for (const Kind& kind : kinds()) {
            SCOPED_TRACE(std::string(kind.what) + " at " + std::to_string(size.w));
            view(size.w, size.h);
            DamageCheck check(size.w, size.h);
            {
                Stage stage(11);
                play(check, stage, kind.change, 40);
            }
            director().reset();
            drainPool();
            EXPECT_GT(check.framesDrawnInPart(), 0u) << "every frame was drawn whole";
        }
    }
}

TEST_F(Damage, RandomScenesOfMixedChangesDrawTheSamePixels) {
    for (std::uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        view(960, 640);
        DamageCheck check(960, 640);
        {
            Stage stage(seed);
            play(check, stage, mixedChanges, 150);
        }
        director().reset();
        drainPool();
        EXPECT_GT(check.framesDrawnInPart(), 75u);
    }
}

// OpenGL and OpenGL ES (what a browser's WebGL is) do not keep the back buffer: the frame
// is kept in a texture of the renderer's own, drawn in part there and copied out.
TEST_F(Damage, OnOpenGlTheFrameKeptInATextureHasTheSamePixels) {
#if defined(__SANITIZE_ADDRESS__)
    // The software GL driver keeps allocations of its own and is unloaded when the video
    // stops, so LeakSanitizer can name neither the leak nor its module to set it aside. The
    // pixels are compared in the ordinary build.
    GTEST_SKIP() << "not under AddressSanitizer: the GL driver's own leaks cannot be told apart";
#endif
    if (SDL_VideoInit("offscreen") != 0) GTEST_SKIP() << "no off-screen video: " << SDL_GetError();
    int tried = 0;
    for (const char* driver : {"opengl", "opengles2"}) {
        SCOPED_TRACE(driver);
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, driver);
        SDL_Window* windows[2] = {};
        SDL_Renderer* renderers[2] = {};
        for (int i = 0; i < 2; ++i) {
            windows[i] =
                SDL_CreateWindow("damage", 0, 0, 960, 640, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
            if (windows[i]) renderers[i] = SDL_CreateRenderer(windows[i], -1, 0);
        }
        SDL_RendererInfo info{};
        if (renderers[0] && renderers[1] && SDL_GetRendererInfo(renderers[0], &info) == 0 &&
            std::string(info.name) == driver) {
            ++tried;
            view(960, 640);
            DamageCheck check(renderers[0], renderers[1]);
            {
                Stage stage(21);
                play(check, stage, mixedChanges, 60);
            }
            director().reset();
            drainPool();
            EXPECT_GT(check.framesDrawnInPart(), 30u);
        }
        for (int i = 0; i < 2; ++i) {
            if (renderers[i]) SDL_DestroyRenderer(renderers[i]);
            if (windows[i]) SDL_DestroyWindow(windows[i]);
        }
    }
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
    SDL_VideoQuit();
    if (tried == 0) GTEST_SKIP() << "no OpenGL renderer off screen";
}

// With one kind of change left out of the damage, the frames drawn in part go wrong, and the
// comparison sees it: the test above would catch a change the damage missed.
TEST_F(Damage, AKindLeftOutOfTheDamageShowsInThePixels) {
    struct Case {
        const char* what;
        unsigned leftOut;
        Change change;
    };
    const std::vector<Case> cases = {
        {"position", FrameDamage::kPlace, [](Stage& s) { s.anySprite().setPosition(s.place()); }},
        {"opacity", FrameDamage::kColor,
         [](Stage& s) { s.anySprite().setOpacity(std::uint8_t(s.random()() | 1)); }},
        {"frame", FrameDamage::kFrame, [](Stage& s) { s.showPart(s.anySprite()); }},
        {"picture", FrameDamage::kPicture,
         [](Stage& s) {
             Sprite& p = s.anySprite();
             p.setTexture(s.twin(p.getTexture()));
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view(960, 640);
        DamageCheck check(960, 640);
        check.damaged().setComparedDamageKinds(FrameDamage::kEveryKind & ~c.leftOut);
        {
            Stage stage(5);
            // The stage's first frame, then a quiet one, so later frames are drawn in part.
            director().setRenderer(&check);
            frame();
            frame();
            for (int i = 0; i < 30; ++i) {
                c.change(stage);
                frame();
            }
            director().setRenderer(nullptr);
        }
        director().reset();
        drainPool();
        EXPECT_GT(check.framesDiffering(), 0u) << "the missed change went unseen";
    }
}

}  // namespace
}  // namespace res
