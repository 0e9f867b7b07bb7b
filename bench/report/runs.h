#pragma once

#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "report/figures.h"

namespace report {

// The runs of the benchmark's JSON output by name (without "/iterations:..." and the
// "/manual_time" suffix Google Benchmark adds).
class Runs {
  public:
    explicit Runs(const nlohmann::json& output);
    // Null when the run is missing or failed.
    const nlohmann::json* get(const std::string& name) const;
    std::string whyMissing(const std::string& name) const;

  private:
    std::map<std::string, nlohmann::json> runs_;
};

double num(const nlohmann::json& run, const char* key);

std::string format(const char* f, ...) __attribute__((format(printf, 1, 2)));
std::string ms(double us);
std::string time(double us);  // µs below a millisecond, else ms
std::string mb(double bytes);
// "median 2.7 ms (p5-p95 2.5-3.1 ms, 960 frames)" from "<prefix>median_us" and friends.
std::string spreadOf(const nlohmann::json& run, const std::string& prefix = "",
                     const char* samplesName = "frames");

Figure missing(const std::string& section, const std::string& name, const std::string& goal,
               const std::string& why);
inline Verdict verdict(bool met) {
    return met ? Verdict::Met : Verdict::Missed;
}

// One section of the table each; a file of cases adds its own section here and one line to
// the list in figures.cpp.
void frameFigures(const Runs& runs, std::vector<Figure>& out);
void windowFigures(const Runs& runs, std::vector<Figure>& out);
void drawCallFigures(const Runs& runs, std::vector<Figure>& out);
void simulationFigures(const Runs& runs, std::vector<Figure>& out);
void sceneChangeFigures(const Runs& runs, std::vector<Figure>& out);
void textureMemoryFigures(const Runs& runs, std::vector<Figure>& out);
void startupFigures(const Runs& runs, std::vector<Figure>& out);
void replayFigures(const Runs& runs, std::vector<Figure>& out);
void stallFigures(const Runs& runs, std::vector<Figure>& out);

}  // namespace report
