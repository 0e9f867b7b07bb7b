#include "engine/platform_hooks.h"

#include <atomic>

namespace engine {

namespace {

// Never destroyed: textures and labels held by other statics may be made or die after this
// file's statics would. Atomic because pictures may be decoded off the game thread; a hook
// is replaced only while nothing uses it.
std::atomic<PictureDecoder*> g_decoder{nullptr};
std::atomic<SystemFonts*> g_fonts{nullptr};

}  // namespace

void setPictureDecoder(std::unique_ptr<PictureDecoder> decoder) {
    delete g_decoder.exchange(decoder.release());
}

PictureDecoder* pictureDecoder() {
    return g_decoder.load();
}

void setSystemFonts(std::unique_ptr<SystemFonts> fonts) {
    delete g_fonts.exchange(fonts.release());
}

SystemFonts* systemFonts() {
    return g_fonts.load();
}

}  // namespace engine
