#include "engine/backend/software_shot.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/backend/sdl_renderer.h"
#include "engine/director.h"
#include "engine/log.h"

namespace engine {

namespace {

// An SDL stream that appends what is written to `bytes`: the picture is encoded whole in
// memory, so a disk that fills up can only fail the file write below, which is checked.
SDL_RWops* growingMemory(std::vector<unsigned char>* bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = bytes;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return Sint64(static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        // The encoder only ever asks where it is.
        auto* v = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        return whence == RW_SEEK_CUR || whence == RW_SEEK_END ? Sint64(v->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        auto* v = static_cast<std::vector<unsigned char>*>(self->hidden.unknown.data1);
        const auto* p = static_cast<const unsigned char*>(data);
        v->insert(v->end(), p, p + size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}

// Writes `bytes` to a temporary file beside `path` and renames it over `path`: a shot that
// could not be written completely (a full disk) leaves no file behind, not a cut-short one.
bool writeWhole(const std::string& path, const std::vector<unsigned char>& bytes,
                std::string* error) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder =
        target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    std::string name = (folder / ("." + target.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkstemp(name.data());
    if (fd < 0) {
        *error = std::strerror(errno);
        return false;
    }
    // mkstemp makes the file private; a shot is as readable as any file the user makes.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    const unsigned char* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0 && error->empty()) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            *error = n == 0 ? "nothing written" : std::strerror(errno);
            break;
        }
        p += n;
        left -= std::size_t(n);
    }
    if (::close(fd) != 0 && error->empty()) *error = std::strerror(errno);
    if (error->empty() && ::rename(name.c_str(), path.c_str()) != 0) *error = std::strerror(errno);
    if (!error->empty()) ::unlink(name.c_str());
    return error->empty();
}

}  // namespace

bool saveSceneShot(const std::string& pngPath, int width, int height) {
    if (width <= 0 || height <= 0) {
        const Size design = Director::instance().getWinSize();
        width = int(design.width);
        height = int(design.height);
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        log("shot %s: cannot make a %dx%d picture: %s", pngPath.c_str(), width, height,
            SDL_GetError());
        return false;
    }
    SDL_Renderer* software = SDL_CreateSoftwareRenderer(surface);
    if (software == nullptr) {
        log("shot %s: no software renderer: %s", pngPath.c_str(), SDL_GetError());
        SDL_FreeSurface(surface);
        return false;
    }
    {
        SdlRenderer renderer(software);
        Director::instance().drawScene(renderer);
    }
    SDL_RenderFlush(software);
    std::vector<unsigned char> png;
    SDL_RWops* memory = growingMemory(&png);
    bool ok = memory && IMG_SavePNG_RW(surface, memory, 1) == 0;
    if (!ok) log("shot %s: cannot encode it: %s", pngPath.c_str(), IMG_GetError());
    SDL_DestroyRenderer(software);
    SDL_FreeSurface(surface);
    std::string error;
    if (ok && !writeWhole(pngPath, png, &error)) {
        log("shot %s: cannot write it: %s", pngPath.c_str(), error.c_str());
        ok = false;
    }
    return ok;
}

}  // namespace engine
