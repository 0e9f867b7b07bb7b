// System fonts in a browser: there is no fontconfig and no font folder to look in, so the
// page ships one face (Liberation Sans, metric-compatible with Arial) with the assets and
// every family maps to it.
#include "engine/file_utils.h"
#include "system_font.h"

namespace engine {

namespace {
constexpr const char* kShippedFace = "system-fonts/LiberationSans-Regular.ttf";
}

bool systemFontFile(const std::string& /*family*/, std::string* file, std::string* /*error*/) {
    *file = FileUtils::instance().fullPath(kShippedFace);
    return true;
}

}  // namespace engine
