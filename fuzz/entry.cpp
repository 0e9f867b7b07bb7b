// The libFuzzer entry of one target, chosen at build time by PITCREW_FUZZ_FUNCTION.
#include "engine/backend/sdl_resources.h"
#include "targets.h"

// Pictures and fonts are read the way the desktop host reads them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::installSdlResourceHooks();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pitcrew::fuzz::PITCREW_FUZZ_FUNCTION(data, size);
    return 0;
}
