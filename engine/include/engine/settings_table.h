#pragma once

#include <map>
#include <string>
#include <variant>

namespace engine {

using SettingValue = std::variant<bool, float, std::string>;

// A table of settings keys. Reads of a missing key (or of a key holding another type)
// return the caller's default.
class SettingsTable {
  public:
    bool getBool(const std::string& key, bool def = false) const;
    float getFloat(const std::string& key, float def = 0.0f) const;
    std::string getString(const std::string& key, const std::string& def = "") const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    void setBool(const std::string& key, bool value) { values_[key] = value; }
    void setFloat(const std::string& key, float value) { values_[key] = value; }
    void setString(const std::string& key, const std::string& value) { values_[key] = value; }

    const std::map<std::string, SettingValue>& values() const { return values_; }
    std::map<std::string, SettingValue>& values() { return values_; }
    void clear() { values_.clear(); }

  private:
    std::map<std::string, SettingValue> values_;
};

}  // namespace engine
