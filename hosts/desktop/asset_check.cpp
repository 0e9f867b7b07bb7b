#include "asset_check.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {
constexpr const char* kManifest = "manifest.txt";
}

std::vector<std::string> missingAssets(const std::string& assetDir) {
    namespace fs = std::filesystem;
    const fs::path dir(assetDir);
    std::ifstream manifest(dir / kManifest);
    if (!manifest) return {kManifest};
    std::vector<std::string> missing;
    std::string line;
    while (std::getline(manifest, line)) {
        std::istringstream words(line);
        std::string kind, file;
        if (!(words >> kind >> file)) continue;
        std::error_code ec;
        if (!fs::is_regular_file(dir / file, ec)) missing.push_back(file);
    }
    return missing;
}

bool checkAssets(const std::string& assetDir, const std::string& buildDir) {
    const std::vector<std::string> missing = missingAssets(assetDir);
    if (missing.empty()) return true;
    std::fprintf(stderr, "pitcrew: missing in %s:\n", assetDir.c_str());
    for (const std::string& name : missing) std::fprintf(stderr, "  %s\n", name.c_str());
    std::fprintf(stderr,
                 "run the build (cmake --build %s) to generate the assets, or pass --assets DIR\n",
                 buildDir.c_str());
    return false;
}

}  // namespace desktop
