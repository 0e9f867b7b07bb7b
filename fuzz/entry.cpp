// The libFuzzer entry of one target, chosen at build time by PITCREW_FUZZ_FUNCTION.
#include "targets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    pitcrew::fuzz::PITCREW_FUZZ_FUNCTION(data, size);
    return 0;
}
