// The two set-up steps a new game most easily leaves out are said in the log, not left to
// show as an empty picture or a touch that lands nowhere.
#include <memory>

#include "engine/backend/sdl_resources.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "res_support.h"

namespace res {
namespace {

bool said(const std::vector<std::string>& lines, const std::string& part) {
    for (const std::string& line : lines)
        if (line.find(part) != std::string::npos) return true;
    return false;
}

// A layer that keeps where each touch began, in design units.
class Finger : public engine::Layer {
  public:
    static Finger* create(std::vector<engine::Vec2>* seen) {
        Finger* layer = createAndInit(new Finger());
        layer->seen_ = seen;
        layer->setTouchEnabled(true);
        return layer;
    }
    void onTouchesBegan(const engine::TouchSet& t) override {
        seen_->push_back(t.front()->getLocation());
    }

  private:
    std::vector<engine::Vec2>* seen_ = nullptr;
};

class SetupMistakes : public ResourceTest {
  protected:
    void TearDown() override {
        engine::setPictureDecoder(std::make_unique<engine::SdlPictureDecoder>());
        ResourceTest::TearDown();
    }
};

TEST_F(SetupMistakes, APictureWithNoDecoderInstalledIsSaidNamingTheFileAndTheHook) {
    writePng(asset("square.png"), 8, 8, [](int, int) { return 0xff0000ffu; });
    engine::setPictureDecoder(nullptr);
    LogCapture log;
    EXPECT_EQ(engine::TextureCache::instance().addImage("square.png"), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(said(log.lines, "cannot load image " + asset("square.png") +
                                    ": no picture decoder is installed"));
    EXPECT_TRUE(said(log.lines, "setPictureDecoder"));
}

TEST_F(SetupMistakes, ATouchWithNoFrameSizeIsSaidOnce) {
    director().setFrameSize(0, 0);
    engine::Scene* scene = startEmptyScene();
    std::vector<engine::Vec2> seen;
    scene->addChild(Finger::create(&seen));
    LogCapture log;
    for (int id : {1, 2}) {
        director().touchesBegan({{id, 300, 200}});
        director().touchesEnded({{id, 300, 200}});
    }
    EXPECT_EQ(seen, (std::vector<engine::Vec2>{engine::Vec2(), engine::Vec2()}));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(said(log.lines, "no frame size set"));
    EXPECT_TRUE(said(log.lines, "Director::setFrameSize"));
}

}  // namespace
}  // namespace res
