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
    std::string fullPath(const std::string& name) const;
    bool exists(const std::string& name) const;
    std::optional<std::string> readText(const std::string& name) const;

  private:
    std::string root_ = ".";
};

}  // namespace engine
