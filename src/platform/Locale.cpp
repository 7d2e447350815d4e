/*
 * Works out the device's language and country and maps them to a SystemLanguage value. Current
 * prefers an override kept behind a mutex and otherwise parses the environment's locale name with
 * FromName; LanguageOf then looks the result up in a code table. Codes are compared exactly, so
 * the lookup relies on the lower-case language and upper-case country that FromName produces, and
 * an override must use the same form.
 */
#include "platform/Locale.h"

#include <cctype>
#include <cstdlib>
#include <mutex>

namespace platform {

namespace {

struct LanguageCode {
    const char* code;
    SystemLanguage language;
};

// Several codes may share a language: "iw" and "in" are older codes for Hebrew and Indonesian, and
// "nb" and "nn" join "no" as Norwegian. Chinese has no row because it needs the country too;
// LanguageOf handles it before searching here.
constexpr LanguageCode kCodes[] = {
    {"af", SystemLanguage::Afrikaans},  {"ar", SystemLanguage::Arabic},     {"eu", SystemLanguage::Basque},
    {"be", SystemLanguage::Belarusian}, {"bg", SystemLanguage::Bulgarian},  {"ca", SystemLanguage::Catalan},
    {"cs", SystemLanguage::Czech},      {"da", SystemLanguage::Danish},     {"nl", SystemLanguage::Dutch},
    {"en", SystemLanguage::English},    {"et", SystemLanguage::Estonian},   {"fo", SystemLanguage::Faroese},
    {"fi", SystemLanguage::Finnish},    {"fr", SystemLanguage::French},     {"de", SystemLanguage::German},
    {"el", SystemLanguage::Greek},      {"he", SystemLanguage::Hebrew},     {"iw", SystemLanguage::Hebrew},
    {"hi", SystemLanguage::Hindi},      {"hu", SystemLanguage::Hungarian},  {"is", SystemLanguage::Icelandic},
    {"id", SystemLanguage::Indonesian}, {"in", SystemLanguage::Indonesian}, {"it", SystemLanguage::Italian},
    {"ja", SystemLanguage::Japanese},   {"ko", SystemLanguage::Korean},     {"lv", SystemLanguage::Latvian},
    {"lt", SystemLanguage::Lithuanian}, {"no", SystemLanguage::Norwegian},  {"nb", SystemLanguage::Norwegian},
    {"nn", SystemLanguage::Norwegian},  {"pl", SystemLanguage::Polish},     {"pt", SystemLanguage::Portuguese},
    {"ro", SystemLanguage::Romanian},   {"ru", SystemLanguage::Russian},    {"sr", SystemLanguage::SerboCroatian},
    {"hr", SystemLanguage::SerboCroatian}, {"bs", SystemLanguage::SerboCroatian}, {"sh", SystemLanguage::SerboCroatian},
    {"sk", SystemLanguage::Slovak},     {"sl", SystemLanguage::Slovenian},  {"es", SystemLanguage::Spanish},
    {"sv", SystemLanguage::Swedish},    {"th", SystemLanguage::Thai},       {"tr", SystemLanguage::Turkish},
    {"uk", SystemLanguage::Ukrainian},  {"vi", SystemLanguage::Vietnamese},
};

// Indexed by the enum's numeric value, so the order must match SystemLanguage exactly, with
// "Unknown" last.
constexpr const char* kNames[] = {
    "Afrikaans", "Arabic",   "Basque",    "Belarusian", "Bulgarian",  "Catalan",   "ChineseSimplified",
    "ChineseTraditional", "Czech", "Danish", "Dutch",   "English",    "Estonian",  "Faroese",
    "Finnish",   "French",   "German",    "Greek",      "Hebrew",     "Hindi",     "Hungarian",
    "Icelandic", "Indonesian", "Italian", "Japanese",   "Korean",     "Latvian",   "Lithuanian",
    "Norwegian", "Polish",   "Portuguese", "Romanian",  "Russian",    "SerboCroatian", "Slovak",
    "Slovenian", "Spanish",  "Swedish",   "Thai",       "Turkish",    "Ukrainian", "Vietnamese",
    "Unknown",
};
// Catches a missing or extra name when the enum changes, but not two names in swapped order.
static_assert(sizeof(kNames) / sizeof(kNames[0]) == static_cast<size_t>(SystemLanguage::Unknown) + 1);

struct OverrideState {
    std::mutex mutex;
    std::optional<LocaleInfo> locale;
};

// A function-local static is built on first use, with thread-safe initialization, so it is ready
// even if called during another file's static initialization.
OverrideState& overrideState() {
    static OverrideState s;
    return s;
}

// The returned pointer refers to the environment's own storage, so it should be parsed before
// anything changes the environment.
const char* environmentLocale() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(name);
        if (v != nullptr && *v != '\0') return v;
    }
    return nullptr;
}

}  // namespace

const char* SystemLanguageName(SystemLanguage language) {
    // A negative value turns into a very large size_t, so the one upper-bound check rejects it as
    // well.
    auto i = static_cast<size_t>(language);
    return i < sizeof(kNames) / sizeof(kNames[0]) ? kNames[i] : "Unknown";
}

LocaleInfo Locale::FromName(std::string_view name) {
    // Cuts off charset and modifier: "pt_BR.UTF-8" stops at index 5, leaving "pt_BR". With neither
    // present, end is npos and substr keeps the whole name.
    size_t end = name.find_first_of(".@");
    std::string_view base = name.substr(0, end);
    if (base.empty() || base == "C" || base == "POSIX") return {"en", ""};
    size_t sep = base.find_first_of("_-");
    LocaleInfo info;
    // The cast to unsigned char matters because tolower is undefined for negative values other
    // than EOF, which a plain char can hold for non-ASCII bytes.
    for (char c : base.substr(0, sep)) info.language += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (sep != std::string_view::npos) {
        for (char c : base.substr(sep + 1)) info.country += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return info;
}

LocaleInfo Locale::Current() {
    {
        std::lock_guard<std::mutex> lock(overrideState().mutex);
        // Returns a copy made while the lock is held, so a concurrent SetOverride can't change the
        // strings midway.
        if (overrideState().locale) return *overrideState().locale;
    }
    const char* env = environmentLocale();
    return FromName(env != nullptr ? env : "");
}

SystemLanguage Locale::LanguageOf(const LocaleInfo& locale) {
    if (locale.language == "zh") {
        const std::string& c = locale.country;
        // An empty country, as from plain "zh", falls to simplified.
        return (c == "TW" || c == "HK" || c == "MO") ? SystemLanguage::ChineseTraditional
                                                     : SystemLanguage::ChineseSimplified;
    }
    for (const LanguageCode& code : kCodes) {
        // Whole codes must match, so "fil" doesn't count as "fi".
        if (locale.language == code.code) return code.language;
    }
    return SystemLanguage::Unknown;
}

void Locale::SetOverride(std::optional<LocaleInfo> locale) {
    std::lock_guard<std::mutex> lock(overrideState().mutex);
    overrideState().locale = std::move(locale);
}

}  // namespace platform
