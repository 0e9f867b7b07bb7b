#pragma once

// Runs the real pitcrew executable headless in a folder of its own, the way a player's
// machine or a tool would, and collects what it said.

#include <filesystem>
#include <string>
#include <vector>

namespace reliability {

struct Outcome {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string out, err, log;
};

class PitcrewRun {
  public:
    // A fresh folder; the settings file is settings.json in it.
    PitcrewRun();
    ~PitcrewRun();
    PitcrewRun(const PitcrewRun&) = delete;
    PitcrewRun& operator=(const PitcrewRun&) = delete;

    const std::filesystem::path& dir() const { return dir_; }
    std::filesystem::path settingsPath() const { return dir_ / "settings.json"; }
    // A copy of the generated assets in the folder, to damage; returns its path.
    std::filesystem::path copyAssets() const;
    std::filesystem::path write(const std::string& name, const std::string& text) const;

    // pitcrew --headless --settings <settings.json> --assets <assets> --log <log> ARGS,
    // with `input` as its standard input.
    Outcome run(const std::vector<std::string>& args, const std::string& input = "",
                const std::filesystem::path& assets = PITCREW_TEST_ASSET_DIR) const;

  private:
    std::filesystem::path dir_;
};

std::string slurp(const std::filesystem::path& file);
std::vector<std::string> linesOf(const std::string& text);

}  // namespace reliability
