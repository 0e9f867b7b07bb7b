#include "gl_library_preload.h"

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <dlfcn.h>
#include <link.h>

#include <cstdlib>
#include <string>
#endif

namespace engine {

namespace {

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
// Mesa keeps its DRI drivers in "dri" beside its libraries, unless LIBGL_DRIVERS_PATH says
// otherwise (its first entry is the one searched first).
std::string driverDirectory(void* glxLibrary) {
    if (const char* path = std::getenv("LIBGL_DRIVERS_PATH"); path && *path) {
        const std::string paths = path;
        return paths.substr(0, paths.find(':'));
    }
    link_map* map = nullptr;
    if (dlinfo(glxLibrary, RTLD_DI_LINKMAP, &map) != 0 || !map || !map->l_name) return "";
    const std::string library = map->l_name;
    const std::size_t slash = library.rfind('/');
    return slash == std::string::npos ? "" : library.substr(0, slash) + "/dri";
}

void loadGlLibraries() {
    // The names SDL's X11 OpenGL loading and the GL dispatch library ask for. The handles are
    // never closed: the libraries stay for the process's life, as they would after the
    // renderer opened them.
    dlopen("libGL.so.1", RTLD_NOW | RTLD_LOCAL);
    // Another vendor's GL asked for by name (say a GPU maker's own) would never use Mesa's.
    const char* vendor = std::getenv("__GLX_VENDOR_LIBRARY_NAME");
    if (vendor && *vendor && std::string(vendor) != "mesa") return;
    void* mesa = dlopen("libGLX_mesa.so.0", RTLD_NOW | RTLD_LOCAL);
    if (!mesa) return;
    // Mesa builds its Gallium drivers, the software one and the GPUs', into one file that
    // each driver's name links to: this is the one the renderer loads whenever Mesa draws.
    const std::string directory = driverDirectory(mesa);
    if (!directory.empty()) dlopen((directory + "/swrast_dri.so").c_str(), RTLD_NOW | RTLD_LOCAL);
}
#endif

}  // namespace

GlLibraryPreload::GlLibraryPreload() {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    thread_ = std::thread(loadGlLibraries);
#endif
}

GlLibraryPreload::~GlLibraryPreload() {
    if (thread_.joinable()) thread_.join();
}

}  // namespace engine
