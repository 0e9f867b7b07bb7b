/*
 * Gives each object a temporary folder and starts the test binary with its settings, log and
 * stderr files there. Runs of one object therefore share settings, and separate objects do not.
 * The log is read back once runToEnd has returned.
 */
#include "pitcrew_run.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "child_process.h"

namespace reliability {

namespace fs = std::filesystem;

PitcrewRun::PitcrewRun() {
    // mkdtemp fills in the X's in place, so this has to be a writable array.
    char pattern[] = "/tmp/pitcrew-reliability-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
}

PitcrewRun::~PitcrewRun() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    fs::remove_all(dir_, ignored);
}

fs::path PitcrewRun::copyAssets() const {
    const fs::path copy = dir_ / "assets";
    fs::copy(PITCREW_TEST_ASSET_DIR, copy, fs::copy_options::recursive);
    return copy;
}

fs::path PitcrewRun::write(const std::string& name, const std::string& text) const {
    const fs::path p = dir_ / name;
    // The temporary stream closes at the end of this statement, before the path is returned.
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

Outcome PitcrewRun::run(const std::vector<std::string>& args, const std::string& input,
                        const fs::path& assets) const {
    const fs::path log = dir_ / "log.txt";
    std::vector<std::string> argv = {
        PITCREW_TEST_BINARY, "--headless",    "--settings", settingsPath().string(),
        "--assets",          assets.string(), "--log",      log.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const ProcessResult r =
        runToEnd(argv, input, headlessEnvironment(), (dir_ / "stderr.txt").string());
    Outcome outcome;
    outcome.code = r.code;
    outcome.out = r.out;
    outcome.err = r.err;
    outcome.log = slurp(log);
    return outcome;
}

// A file that cannot be opened reads as empty text.
std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    // A final line break adds no empty line: "a\nb\n" gives two.
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace reliability
