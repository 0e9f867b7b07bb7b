// What the fuzzers found stays fixed: every input kept in fuzz/regressions/<target>/ (and the
// seed corpus beside it) goes through its target's body again, with the same promises checked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "pitcrew_run.h"
#include "targets.h"

namespace {

namespace fs = std::filesystem;

class FuzzRegressions : public ::testing::TestWithParam<pitcrew::fuzz::Target> {};

TEST_P(FuzzRegressions, EveryKeptInputKeepsEveryPromise) {
    const pitcrew::fuzz::Target& target = GetParam();
    int replayed = 0;
    for (const char* kept : {"regressions", "corpus"}) {
        const fs::path dir = fs::path(PITCREW_FUZZ_DIR) / kept / target.name;
        if (!fs::is_directory(dir)) continue;
        for (const auto& entry : fs::directory_iterator(dir)) {
            SCOPED_TRACE(entry.path().string());
            const std::string bytes = reliability::slurp(entry.path());
            // A broken promise aborts the process, which fails the test with the trace above.
            target.run(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
            ++replayed;
        }
    }
    EXPECT_GT(replayed, 0) << "nothing kept for " << target.name;
}

INSTANTIATE_TEST_SUITE_P(Targets, FuzzRegressions, ::testing::ValuesIn(pitcrew::fuzz::kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
