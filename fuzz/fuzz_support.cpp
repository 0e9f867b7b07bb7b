/*
 * Gives each process its own folder, made on first use and named by process id so parallel runs
 * stay apart. Writing a name again replaces its contents. A normal exit removes the folder; a
 * broken promise aborts, which skips that.
 */
#include "fuzz_support.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/log.h"

namespace pitcrew::fuzz {

void broken(const char* promise) {
    std::fprintf(stderr, "fuzz: broken promise: %s\n", promise);
    std::abort();
}

const std::string& scratchDir() {
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        const fs::path mine = base / ("pitcrew-fuzz-" + std::to_string(getpid()));
        fs::create_directories(mine);
        // Static because the exit handler can capture nothing; built before the handler is
        // registered, so it outlives the handler's run.
        static const std::string removed = mine.string();
        std::atexit([] {
            std::error_code ignored;
            fs::remove_all(removed, ignored);
        });
        return mine.string();
    }();
    return dir;
}

std::string writeScratch(const std::string& name, const void* data, std::size_t size) {
    const std::string path = scratchDir() + "/" + name;
    // The temporary stream closes as this statement ends, so the bytes are flushed before the path
    // is returned.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(static_cast<const char*>(data), std::streamsize(size));
    return path;
}

std::string assetDir() {
    const char* override = std::getenv("PITCREW_FUZZ_ASSETS");
    // A variable set to nothing counts as unset.
    return override && *override ? override : PITCREW_FUZZ_ASSET_DIR;
}

void quietLog() {
    engine::setLogSink([](const std::string&) {});
    engine::setTraceSink([](const std::string&) {});
}

}  // namespace pitcrew::fuzz
