// Every file the asset generator lists must load through the engine the way the game loads
// it, without a complaint in the log.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/engine.h"

namespace {

// The kind selects the loader in the test below; the file is a name relative to the asset root.
struct Entry {
    std::string kind, file;
};

std::vector<Entry> manifest() {
    std::ifstream in(std::string(PITCREW_TEST_ASSET_DIR) + "/manifest.txt");
    std::vector<Entry> entries;
    // Extraction splits on whitespace, so names cannot contain spaces. A missing manifest gives an
    // empty list, which the test rejects.
    for (Entry e; in >> e.kind >> e.file;) entries.push_back(e);
    return entries;
}

TEST(AssetManifest, EveryListedFileLoadsThroughTheEngine) {
    engine::FileUtils::instance().setAssetRoot(PITCREW_TEST_ASSET_DIR);
    std::vector<std::string> complaints;
    engine::LogSink previous =
        engine::setLogSink([&](const std::string& line) { complaints.push_back(line); });
    // The dummy driver lets the mixer open on machines without sound hardware; it must be set
    // before the audio subsystem starts.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
    ASSERT_EQ(Mix_OpenAudio(22050, AUDIO_S16SYS, 2, 1024), 0) << Mix_GetError();

    const std::vector<Entry> entries = manifest();
    ASSERT_FALSE(entries.empty()) << "no manifest in " << PITCREW_TEST_ASSET_DIR;
    for (const Entry& e : entries) {
        SCOPED_TRACE(e.kind + " " + e.file);
        // The engine loaders take the bare name, while SDL_mixer needs the resolved path.
        const std::string path = engine::FileUtils::instance().fullPath(e.file);
        if (e.kind == "image" || e.kind == "page" || e.kind == "fontpage") {
            EXPECT_NE(engine::TextureCache::instance().addImage(e.file), nullptr);
        } else if (e.kind == "sheet") {
            EXPECT_TRUE(engine::SpriteFrameCache::instance().addSpriteFramesWithFile(e.file));
        } else if (e.kind == "font") {
            // The text covers printable ASCII from space to tilde, so the label asks the font for
            // each of those characters.
            engine::RefPtr<engine::LabelBMFont> label = engine::LabelBMFont::create(
                " !\"#$%&'()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`"
                "abcdefghijklmnopqrstuvwxyz{|}~",
                e.file);
            ASSERT_NE(label, nullptr);
            EXPECT_GT(label->getContentSize().width, 0);
        } else if (e.kind == "music") {
            Mix_Music* music = Mix_LoadMUS(path.c_str());
            EXPECT_NE(music, nullptr) << Mix_GetError();
            if (music) Mix_FreeMusic(music);
        } else if (e.kind == "effect") {
            Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
            EXPECT_NE(chunk, nullptr) << Mix_GetError();
            if (chunk) Mix_FreeChunk(chunk);
        } else {
            ADD_FAILURE() << "unknown kind";
        }
    }
    // The message is evaluated only on failure, so front() is never called on an empty list.
    EXPECT_TRUE(complaints.empty()) << complaints.front();

    // The mixer closes before the audio subsystem it runs on.
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    // These caches are global and would otherwise keep their contents after the test.
    engine::SpriteFrameCache::instance().removeSpriteFrames();
    engine::TextureCache::instance().removeAllTextures();
    engine::LabelBMFont::purgeCachedFonts();
    // The test's sink refers to the local complaints list, so it must be replaced before that list
    // goes away.
    engine::setLogSink(previous);
}

}  // namespace
