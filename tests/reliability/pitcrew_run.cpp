#include "pitcrew_run.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace reliability {

namespace fs = std::filesystem;

PitcrewRun::PitcrewRun() {
    char pattern[] = "/tmp/pitcrew-reliability-XXXXXX";
    if (!mkdtemp(pattern)) throw std::runtime_error("cannot make a temporary folder");
    dir_ = pattern;
}

PitcrewRun::~PitcrewRun() {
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
    std::ofstream(p, std::ios::binary) << text;
    return p;
}

Outcome PitcrewRun::run(const std::vector<std::string>& args, const std::string& input,
                        const fs::path& assets) const {
    const fs::path in = write("stdin.txt", input), out = dir_ / "stdout.txt",
                   err = dir_ / "stderr.txt", log = dir_ / "log.txt";
    std::vector<std::string> argv = {
        PITCREW_TEST_BINARY, "--headless",    "--settings", settingsPath().string(),
        "--assets",          assets.string(), "--log",      log.string()};
    argv.insert(argv.end(), args.begin(), args.end());
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(open(in.c_str(), O_RDONLY), 0);
        dup2(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 1);
        dup2(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644), 2);
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        std::vector<char*> raw;
        for (std::string& a : argv) raw.push_back(a.data());
        raw.push_back(nullptr);
        execv(raw[0], raw.data());
        _exit(127);
    }
    Outcome r;
    int status = 0;
    waitpid(pid, &status, 0);
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    r.out = slurp(out);
    r.err = slurp(err);
    r.log = slurp(log);
    return r;
}

std::string slurp(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

}  // namespace reliability
