/*
 * Looks up the caption typeface through fontconfig once and keeps the cairo face, file path and
 * character set in one shared holder. The first call to any public function triggers the lookup,
 * and later calls read the stored result. When the lookup fails, the fields keep their empty
 * defaults and the public functions work from those.
 */
#include "font_face.h"

#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include <cstdio>

namespace assetgen {

namespace {

const char* const kFamily = "Liberation Sans";

struct FaceHolder {
    cairo_font_face_t* face = nullptr;
    std::string file;
    FcCharSet* charset = nullptr;

    FaceHolder() {
        if (!FcInit()) {
            std::fprintf(stderr, "assetgen: fontconfig did not start; using cairo's sans\n");
            return;
        }
        FcPattern* wanted = FcPatternCreate();
        FcPatternAddString(wanted, FC_FAMILY, reinterpret_cast<const FcChar8*>(kFamily));
        FcPatternAddInteger(wanted, FC_WEIGHT, FC_WEIGHT_BOLD);
        FcPatternAddInteger(wanted, FC_SLANT, FC_SLANT_ROMAN);
        // Both substitution steps must run before FcFontMatch, which expects a completed pattern.
        FcConfigSubstitute(nullptr, wanted, FcMatchPattern);
        FcDefaultSubstitute(wanted);
        FcResult result = FcResultNoMatch;
        FcPattern* found = FcFontMatch(nullptr, wanted, &result);
        FcPatternDestroy(wanted);
        if (!found) {
            std::fprintf(stderr, "assetgen: no font matches %s Bold; install fonts-liberation2\n",
                         kFamily);
            return;
        }
        FcChar8* family = nullptr;
        FcChar8* path = nullptr;
        // FcFontMatch returns the closest font, not necessarily the one requested, so the family
        // name is compared. A mismatch only prints a message; the offered font is still used.
        bool isLiberation = FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
                            std::string(reinterpret_cast<char*>(family)) == kFamily;
        if (FcPatternGetString(found, FC_FILE, 0, &path) == FcResultMatch) {
            file = reinterpret_cast<char*>(path);
        }
        if (!isLiberation) {
            std::fprintf(stderr,
                         "assetgen: %s Bold is not installed (fontconfig offers %s); install "
                         "fonts-liberation2 for the intended look\n",
                         kFamily, file.c_str());
        }
        FcCharSet* found_charset = nullptr;
        // The character set belongs to the pattern, so a reference of its own is needed to outlive
        // the destroy below.
        if (FcPatternGetCharSet(found, FC_CHARSET, 0, &found_charset) == FcResultMatch)
            charset = FcCharSetCopy(found_charset);
        // The face keeps the pattern alive for as long as it lives.
        face = cairo_ft_font_face_create_for_pattern(found);
        FcPatternDestroy(found);
    }
};

FaceHolder& holder() {
    static FaceHolder h;
    return h;
}

}  // namespace

bool captionFaceHas(unsigned codePoint) {
    const FaceHolder& h = holder();
    // Without a character set, 0x41 passes but 0xE9 does not.
    if (!h.charset) return codePoint >= 0x20 && codePoint <= 0x7E;
    return FcCharSetHasChar(h.charset, codePoint);
}

cairo_font_face_t* captionFace() {
    // The holder keeps ownership, so callers must not destroy the returned face.
    return holder().face;
}

const std::string& captionFontFile() {
    return holder().file;
}

void useCaptionFont(cairo_t* cr, double pixelSize) {
    if (cairo_font_face_t* face = captionFace()) {
        cairo_set_font_face(cr, face);
    } else {
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    }
    cairo_set_font_size(cr, pixelSize);
}

}  // namespace assetgen
