#pragma once

#include <optional>
#include <string>

namespace engine {

// Where asset files are found. The game names assets by bare file name.
class FileUtils {
  public:
    static FileUtils& instance();
    void setAssetRoot(const std::string& dir);
    const std::string& assetRoot() const { return root_; }
    // The path of an asset: the name itself when absolute, else under the asset root.
    // With a stand-in set (".png" -> ".webp"), a name with the first suffix resolves to the
    // file with the second when that one is there: a package may carry its pictures in a
    // smaller format than the names the game asks for.
    std::string fullPath(const std::string& name) const;
    void setStandIn(const std::string& suffix, const std::string& standIn);
    bool exists(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

  private:
    std::string root_ = ".";
    std::string suffix_, standIn_;
};

}  // namespace engine
