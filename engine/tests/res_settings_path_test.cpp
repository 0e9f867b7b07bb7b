/*
 * Checks the settings path built from an application name, running each row under its own
 * XDG_DATA_HOME and HOME, which are put back before the next row.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/settings.h"

namespace res {
namespace {

// Sets (or, for nullopt, unsets) an environment variable for the life of the object.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, std::optional<std::string> value) : name_(name) {
        // Copied before the change below, since setenv or unsetenv may invalidate the pointer
        // getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

  private:
    // Not copied, so the name must outlive the object; the string literals used here do.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(SettingsPath, TheApplicationNamesItsFolderUnderTheUsersDataDirectory) {
    // A relative XDG_DATA_HOME counts as unset: "relative/data" gives way to
    // /home/ann/.local/share. With HOME unset too, the path starts at ".".
    const struct {
        std::optional<std::string> dataHome, home;
        const char* app;
        const char* path;
    } cases[] = {
        {"/data", "/home/ann", "racer", "/data/racer/settings.json"},
        {"relative/data", "/home/ann", "racer", "/home/ann/.local/share/racer/settings.json"},
        {std::nullopt, "/home/ann", "mygame", "/home/ann/.local/share/mygame/settings.json"},
        {std::nullopt, std::nullopt, "racer", "./.local/share/racer/settings.json"},
    };
    for (const auto& c : cases) {
        ScopedEnv data("XDG_DATA_HOME", c.dataHome);
        ScopedEnv home("HOME", c.home);
        EXPECT_EQ(engine::Settings::defaultPath(c.app), c.path);
    }
}

}  // namespace
}  // namespace res
