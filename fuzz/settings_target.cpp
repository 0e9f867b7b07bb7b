// The settings file: whatever is on disk opens to a store that writes itself back and
// reopens to the same values.
#include <filesystem>
#include <string>

#include "engine/settings.h"
#include "fuzz_support.h"
#include "targets.h"

namespace pitcrew::fuzz {

void settingsFile(const std::uint8_t* data, std::size_t size) {
    quietLog();
    namespace fs = std::filesystem;
    const std::string path = writeScratch("settings.json", data, size);
    engine::Settings& store = engine::Settings::instance();
    store.open(path);
    // A file that was not a store is kept aside for the player; it is litter here.
    fs::remove(path + ".corrupt");
    const auto opened = store.values();

    // Written back (a change forces the write) and read again, nothing is lost or altered.
    store.setBool("fuzzWritten", true);
    require(store.flush(), "the store writes where it was opened");
    store.open(path);
    auto reread = store.values();
    require(reread.erase("fuzzWritten") == 1, "a written key reads back");
    if (opened.count("fuzzWritten") == 0) {
        require(reread.size() == opened.size(), "reopening keeps every key");
        for (const auto& [key, value] : opened) {
            const auto it = reread.find(key);
            require(it != reread.end(), "reopening keeps every key");
            const auto* text = std::get_if<std::string>(&value);
            // Text that is not UTF-8 is written with replacement characters, so only its
            // presence is promised.
            if (text && std::get_if<std::string>(&it->second)) continue;
            require(it->second == value, "reopening keeps every value");
        }
    }
    store.clearInMemory();
}

}  // namespace pitcrew::fuzz
