#include "multiplayer/turn_state_intake.h"

#include <cctype>
#include <cstring>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/director.h"
#include "engine/log.h"
#include "engine/scene.h"
#include "multiplayer/match_notice.h"
#include "multiplayer/multiplayer_screen.h"

namespace pitcrew {
namespace {

void applyTurnState(const TurnState& state, TurnHolder holder) {
    turnStateArrived(holder);
    auto* scene = engine::Director::instance().getRunningScene();
    auto* screen =
        scene ? dynamic_cast<QRN_Multiplayer*>(scene->getChildByTag(QRN_Multiplayer::kScreenTag))
              : nullptr;
    if (screen) {
        screen->onGameBack(state, holder);
        screen->showNotice(matchNoticeText());
        return;
    }
    storeTurnState(state);
    engine::log("turn state kept for the next multiplayer screen");
}

}  // namespace

void deliverTurnState(TurnState turnState) {
    if (turnState.size() != kTurnStateSize) {
        engine::log("turn state dropped: %zu strings instead of %zu", turnState.size(),
                    kTurnStateSize);
        return;
    }
    // Ids are compared as they came: two different ids must not become the same text.
    const TurnHolder holder = turnHolderOf(turnState);
    // Names come from another program; from here on they are text the game can show, store
    // and print alike, no longer than the screen can show.
    for (std::string& entry : turnState) entry = boundedText(validUtf8(entry));
    engine::Director::instance().runOnGameThread(
        [state = std::move(turnState), holder] { applyTurnState(state, holder); });
}

// A JSON array of strings and nulls read the way the Java path sees text: a \uXXXX surrogate
// without its partner and bytes that are not UTF-8 are kept as they are (the intake then
// replaces them as it does for Java). For what strict JSON refuses only for those reasons.
class LenientArray {
  public:
    explicit LenientArray(const std::string& text) : t_(text) {}

    // Entries are appended as they are read, so a failure can leave the first few in the list. An
    // empty array succeeds with none; the caller checks the count.
    bool read(std::vector<std::string>& entries, std::string& error) {
        space();
        if (!take('[')) return bad(error);
        space();
        if (take(']')) return end(error);
        do {
            space();
            std::string entry;
            if (at("null")) {
                i_ += 4;
            } else if (peek() == '"') {
                if (!string(entry)) return bad(error);
            } else if (peek() != '\0') {
                error = "entry " + std::to_string(entries.size() + 1) + " is not a string";
                return false;
            } else {
                return bad(error);
            }
            entries.push_back(std::move(entry));
            space();
        } while (take(','));
        if (!take(']')) return bad(error);
        return end(error);
    }

  private:
    char peek() const { return i_ < t_.size() ? t_[i_] : '\0'; }
    bool take(char c) {
        if (peek() != c || i_ >= t_.size()) return false;
        ++i_;
        return true;
    }
    bool at(const char* word) const { return t_.compare(i_, std::strlen(word), word) == 0; }
    void space() {
        while (i_ < t_.size() && std::strchr(" \t\r\n", t_[i_]) && t_[i_]) ++i_;
    }
    bool end(std::string& error) {
        space();
        return i_ == t_.size() || bad(error);
    }
    static bool bad(std::string& error) {
        error = "not valid JSON";
        return false;
    }
    bool hex4(char32_t& unit) {
        if (i_ + 4 > t_.size()) return false;
        unit = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = t_[i_++];
            const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                              : (c >= 'a' && c <= 'f')                    ? c - 'a' + 10
                              : (c >= 'A' && c <= 'F')                    ? c - 'A' + 10
                                                                          : -1;
            if (digit < 0) return false;
            unit = unit * 16 + char32_t(digit);
        }
        return true;
    }
    bool string(std::string& out) {
        ++i_;  // the opening quote
        // A run of \uXXXX escapes is UTF-16 and is read by the rule Java strings are read by,
        // so pairs and unpaired surrogates come out the same on both paths.
        std::u16string units;
        const auto flushUnits = [&] {
            out += utf8FromUtf16Units(units.data(), units.size(), true);
            units.clear();
        };
        while (i_ < t_.size()) {
            const unsigned char c = static_cast<unsigned char>(t_[i_++]);
            if (c == '\\' && peek() == 'u') {
                ++i_;
                char32_t unit;
                if (!hex4(unit)) return false;
                units += char16_t(unit);
                continue;
            }
            flushUnits();
            if (c == '"') return true;
            if (c < 0x20) return false;
            if (c != '\\') {
                out += char(c);
                continue;
            }
            const char e = peek();
            ++i_;
            static const char kEscapes[] = "\"\\/bfnrt", kMeanings[] = "\"\\/\b\f\n\r\t";
            const char* simple = e ? std::strchr(kEscapes, e) : nullptr;
            if (!simple) return false;
            out += kMeanings[simple - kEscapes];
        }
        return false;
    }

    // A reference, not a copy: the text must outlive the reader.
    const std::string& t_;
    std::size_t i_ = 0;
};

bool parseTurnStateJson(const std::string& text, TurnState& turnState, std::string& error) {
    // With exceptions turned off, refused text comes back as a discarded value.
    auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded()) {
        std::vector<std::string> entries;
        if (!LenientArray(text).read(entries, error)) return false;
        // Checked before the move below, which would otherwise write past the end of the fixed
        // array.
        if (entries.size() != kTurnStateSize) {
            error = "expected a JSON array of " + std::to_string(kTurnStateSize) + " strings";
            return false;
        }
        std::array<std::string, kTurnStateSize> parameters;
        std::move(entries.begin(), entries.end(), parameters.begin());
        turnState = turnStateFromJavaOrder(parameters);
        return true;
    }
    // The array test is needed as well as the size, because an object with fifteen members has
    // size 15 too.
    if (!json.is_array() || json.size() != kTurnStateSize) {
        error = "expected a JSON array of " + std::to_string(kTurnStateSize) + " strings";
        return false;
    }
    // Filled locally so that a bad entry leaves the caller's state untouched; a null entry keeps
    // its empty string.
    std::array<std::string, kTurnStateSize> parameters;
    for (std::size_t i = 0; i < kTurnStateSize; ++i) {
        const auto& entry = json[i];
        if (entry.is_string()) {
            parameters[i] = entry.get<std::string>();
        } else if (!entry.is_null()) {
            error = "entry " + std::to_string(i + 1) + " is not a string";
            return false;
        }
    }
    turnState = turnStateFromJavaOrder(parameters);
    return true;
}

}  // namespace pitcrew
