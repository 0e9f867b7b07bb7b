/*
 * Typed reads of a settings table that fall back to the caller's default when the key is absent or
 * holds another type. Nothing is converted from one type to another.
 */
#include "engine/settings_table.h"

namespace engine {

namespace {
// The result points into the map's own entry, so use it before that entry can change.
template <typename T>
const T* find(const std::map<std::string, SettingValue>& values, const std::string& key) {
    const auto it = values.find(key);
    return it == values.end() ? nullptr : std::get_if<T>(&it->second);
}
}  // namespace

bool SettingsTable::getBool(const std::string& key, bool def) const {
    const bool* v = find<bool>(values_, key);
    return v ? *v : def;
}

float SettingsTable::getFloat(const std::string& key, float def) const {
    const float* v = find<float>(values_, key);
    return v ? *v : def;
}

std::string SettingsTable::getString(const std::string& key, const std::string& def) const {
    const std::string* v = find<std::string>(values_, key);
    return v ? *v : def;
}

}  // namespace engine
