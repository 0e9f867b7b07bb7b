#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Packed straight-alpha RGBA pixels, 8 bits a channel, rows top to bottom.
struct Picture {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Reads picture files for Texture. A backend provides it (the core knows no file format).
// May be called from any thread, and from several at once.
class PictureDecoder {
  public:
    virtual ~PictureDecoder() = default;
    // False, with the reason in `reason`, when the file cannot be read or decoded.
    virtual bool decode(const std::string& path, Picture* out, std::string* reason) = 0;
    // Called on a thread of the engine's own that decoded pictures, just before it ends, so
    // what the decoder keeps per thread can be let go.
    virtual void threadEnding() {}
};

// Draws text in the system's fonts for LabelTTF: a family name such as "Arial" is matched to
// an installed face (a metric-compatible one stands in when the family itself is absent).
// Called on the game thread only.
class SystemFonts {
  public:
    virtual ~SystemFonts() = default;
    // The height of one line of `family` at `points`, in pixels. False, with the reason,
    // when no face can be opened.
    virtual bool lineHeight(const std::string& family, int points, int* height,
                            std::string* error) = 0;
    // `text` ('\n' breaks lines) in white on transparent. False, with the reason, when it
    // cannot be drawn.
    virtual bool render(const std::string& family, int points, const std::string& text,
                        Picture* out, std::string* error) = 0;
};

// What the running backend gives the core. Hosts install them once, before the first picture
// or label is made; until then pictures and system-font labels fail with a log line.
void setPictureDecoder(std::unique_ptr<PictureDecoder> decoder);
PictureDecoder* pictureDecoder();
void setSystemFonts(std::unique_ptr<SystemFonts> fonts);
SystemFonts* systemFonts();

}  // namespace engine
