// Prints the code point table of engine/src/text_clusters.cpp from ICU's copy of the Unicode
// character database: every range of code points whose cluster-break kind is not "other".
//   g++ tools/unicode/grapheme_kinds_gen.cpp $(pkg-config --cflags --libs icu-uc) -o gen && ./gen
// The game itself does not use ICU: the same table must work in the browser build.
#include <unicode/uchar.h>

#include <cstdio>

namespace {

const char* const kKindNames[] = {
    "kOther",       "kCR", "kLF", "kControl", "kExtend", "kZWJ", "kRegionalIndicator", "kPrepend",
    "kSpacingMark", "kL",  "kV",  "kT",       "kLV",     "kLVT", "kPictographic"};

int kindOf(UChar32 c) {
    switch (u_getIntPropertyValue(c, UCHAR_GRAPHEME_CLUSTER_BREAK)) {
        case U_GCB_CR:
            return 1;
        case U_GCB_LF:
            return 2;
        case U_GCB_CONTROL:
            return 3;
        case U_GCB_EXTEND:
            return 4;
        case U_GCB_ZWJ:
            return 5;
        case U_GCB_REGIONAL_INDICATOR:
            return 6;
        case U_GCB_PREPEND:
            return 7;
        case U_GCB_SPACING_MARK:
            return 8;
        case U_GCB_L:
            return 9;
        case U_GCB_V:
            return 10;
        case U_GCB_T:
            return 11;
        case U_GCB_LV:
            return 12;
        case U_GCB_LVT:
            return 13;
        default:
            break;
    }
    return u_hasBinaryProperty(c, UCHAR_EXTENDED_PICTOGRAPHIC) ? 14 : 0;
}

}  // namespace

int main() {
    std::printf("// Unicode %s\n", U_UNICODE_VERSION);
    int previous = -1;
    UChar32 start = 0;
    for (UChar32 c = 0; c <= 0x110000; ++c) {
        int kind = c <= 0x10FFFF ? kindOf(c) : -1;
        if (c >= 0xAC00 && c <= 0xD7A3) kind = 0;  // Hangul syllables: the game computes them
        if (kind == previous) continue;
        if (previous > 0)
            std::printf("    {0x%04X, 0x%04X, %s},\n", unsigned(start), unsigned(c - 1),
                        kKindNames[previous]);
        start = c;
        previous = kind;
    }
}
