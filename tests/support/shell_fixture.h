#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backend/recording_audio.h"
#include "engine/engine.h"

// A clean game world for each case: director, caches and shared state reset, a settings
// store in a fresh temporary file, recording audio and analytics, a recording URL opener,
// the generated assets, and the engine log and trace captured.
class ShellTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Frames of exactly 1/60 s.
    void runFrames(int frames);
    void runSeconds(double seconds);
    // Starts `scene` and runs the frame that swaps it in.
    void start(engine::Scene* scene);

    // The running scene's screen layer (its first child).
    engine::Node* screenNode() const;
    template <typename T>
    T* screen() const {
        return dynamic_cast<T*>(screenNode());
    }
    // A menu item of the running screen's menu by tag, or null.
    engine::MenuItem* menuItem(int tag) const;
    // A real finger: down and up at a design point, converted to view pixels, a frame each.
    void tap(const engine::Vec2& designPoint);
    // The centre of a menu item in design units.
    engine::Vec2 centreOf(const engine::MenuItem* item) const;

    bool logged(const std::string& line) const;
    bool loggedContaining(const std::string& text) const;
    // Calls of the recording audio and analytics since the case began.
    const std::vector<std::string>& audioCalls() const { return audio_->calls(); }
    const std::vector<std::string>& analyticsCalls() const { return analytics_->calls(); }

    engine::RecordingAudio* audio_ = nullptr;
    engine::LoggingAnalytics* analytics_ = nullptr;
    std::vector<std::string> logLines_;
    std::string trace_;
    std::vector<std::string> openedUrls_;
    std::string settingsPath_;

  private:
    engine::LogSink oldLog_, oldTrace_;
    engine::UrlOpener oldOpener_;
};
