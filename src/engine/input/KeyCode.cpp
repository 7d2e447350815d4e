/*
 * Turns key names into KeyCode values and back. Both directions search the same name table first,
 * then fall back on the character codes of letters and digits. Reading a name ignores case and
 * also takes f1 to f12; a name that matches nothing becomes KeyCode::None, which ScriptedInput
 * reports as an unknown key.
 */
#include "engine/input/KeyCode.h"

#include <cctype>
#include <string>

namespace engine {

namespace {
struct Named {
    std::string_view name;
    KeyCode key;
};
// The order matters where two names share a key: KeyCodeName returns the first match, so Return
// reads back as "return" and Escape as "escape", though "enter" and "back" are accepted too.
constexpr Named kNames[] = {
    {"backspace", KeyCode::Backspace}, {"tab", KeyCode::Tab},         {"return", KeyCode::Return},
    {"enter", KeyCode::Return},        {"escape", KeyCode::Escape},   {"back", KeyCode::Escape},
    {"space", KeyCode::Space},         {"delete", KeyCode::Delete},   {"up", KeyCode::UpArrow},
    {"down", KeyCode::DownArrow},      {"right", KeyCode::RightArrow}, {"left", KeyCode::LeftArrow},
    {"leftshift", KeyCode::LeftShift}, {"rightshift", KeyCode::RightShift}, {"leftcontrol", KeyCode::LeftControl},
    {"rightcontrol", KeyCode::RightControl}, {"leftalt", KeyCode::LeftAlt}, {"rightalt", KeyCode::RightAlt},
};
}  // namespace

KeyCode KeyCodeFromName(std::string_view name) {
    std::string lower;
    for (char c : name) lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    for (const Named& n : kNames)
        if (n.name == lower) return n.key;
    if (lower.size() == 1) {
        char c = lower[0];
        if (c >= 'a' && c <= 'z') return static_cast<KeyCode>(c);
        if (c >= '0' && c <= '9') return static_cast<KeyCode>(c);
    }
    if (lower.size() >= 2 && lower[0] == 'f') {
        int n = 0;
        for (size_t i = 1; i < lower.size(); ++i) {
            if (!std::isdigit(static_cast<unsigned char>(lower[i]))) return KeyCode::None;
            n = n * 10 + (lower[i] - '0');
        }
        // Relies on F1 to F12 having consecutive values: "f5" gives n = 5 and so F1 + 4, while
        // "f0" and "f13" end as None.
        if (n >= 1 && n <= 12) return static_cast<KeyCode>(static_cast<int32_t>(KeyCode::F1) + n - 1);
    }
    return KeyCode::None;
}

std::string_view KeyCodeName(KeyCode key) {
    for (const Named& n : kNames)
        if (n.key == key) return n.name;
    static const std::string_view letters = "abcdefghijklmnopqrstuvwxyz";
    static const std::string_view digits = "0123456789";
    int32_t k = static_cast<int32_t>(key);
    if (k >= 'a' && k <= 'z') return letters.substr(static_cast<size_t>(k - 'a'), 1);
    if (k >= '0' && k <= '9') return digits.substr(static_cast<size_t>(k - '0'), 1);
    return "none";
}

}  // namespace engine
