#pragma once
// The device locale: a language code and a country code (as in "en" / "US"), and the system language
// as a named value. On this platform they come from the environment: LC_ALL, then LC_MESSAGES, then LANG
// (the first that is set and not empty), in the POSIX form language[_COUNTRY][.charset][@modifier].
// "C", "POSIX" or no setting at all count as English with no country. The host or a test can set the
// locale outright.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The system-language values; their names (SystemLanguageName) are what the translation table's
// language columns are matched against.
enum class SystemLanguage : int32_t {
    Afrikaans,
    Arabic,
    Basque,
    Belarusian,
    Bulgarian,
    Catalan,
    ChineseSimplified,
    ChineseTraditional,
    Czech,
    Danish,
    Dutch,
    English,
    Estonian,
    Faroese,
    Finnish,
    French,
    German,
    Greek,
    Hebrew,
    Hindi,
    Hungarian,
    Icelandic,
    Indonesian,
    Italian,
    Japanese,
    Korean,
    Latvian,
    Lithuanian,
    Norwegian,
    Polish,
    Portuguese,
    Romanian,
    Russian,
    SerboCroatian,
    Slovak,
    Slovenian,
    Spanish,
    Swedish,
    Thai,
    Turkish,
    Ukrainian,
    Vietnamese,
    Unknown,
};

// "English", "ChineseSimplified", ... ("Unknown" for Unknown).
const char* SystemLanguageName(SystemLanguage language);

struct LocaleInfo {
    std::string language;  // lower case, e.g. "fi"
    std::string country;   // upper case, e.g. "FI"; empty when the locale names none
    bool operator==(const LocaleInfo&) const = default;
};

class Locale {
public:
    Locale() = delete;

    // The set locale, or the one of the environment.
    static LocaleInfo Current();
    // Reads a POSIX locale name ("pt_BR.UTF-8", "sr_RS@latin", "de", "C").
    static LocaleInfo FromName(std::string_view name);
    // The system language of a locale: by language code, Chinese split by country (TW, HK and MO are
    // traditional, everything else simplified); Unknown for a code not in the list.
    static SystemLanguage LanguageOf(const LocaleInfo& locale);
    static SystemLanguage systemLanguage() { return LanguageOf(Current()); }

    // nullopt returns to the environment.
    static void SetOverride(std::optional<LocaleInfo> locale);
};

}  // namespace platform
