#pragma once

#include <string>
#include <vector>

namespace assetgen {

// What a written file is to the game; the words are the first column of manifest.txt.
enum class FileKind { Image, Sheet, Page, Font, FontPage, Music, Effect };

const char* kindWord(FileKind kind);

// Every file written so far, in writing order, for manifest.txt.
class OutputLog {
  public:
    void add(FileKind kind, const std::string& fileName) { lines_.push_back({kind, fileName}); }
    // Writes "<kind> <filename>" per file into `path`; false when it cannot be written.
    bool writeManifest(const std::string& path) const;
    std::size_t size() const { return lines_.size(); }

  private:
    struct Line {
        FileKind kind;
        std::string fileName;
    };
    std::vector<Line> lines_;
};

}  // namespace assetgen
