#pragma once
// The platform's key-value preferences keyed by the member names of an enumeration: a key is an
// enumeration member and is stored under its name. DeleteAll deletes the preference of every member of
// the enumeration (and nothing else). The enumeration needs a name table (engine/serialize/EnumNames.h).
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/serialize/EnumNames.h"
#include "platform/PlayerPrefs.h"

namespace Brisko::Database {

template <class T>
    requires engine::HasEnumNames<T>
class PreferencesEnum {
public:
    explicit PreferencesEnum(bool editor) : editor(editor) {}

    void DeleteKey(T key) { platform::PlayerPrefs::DeleteKey(Name(key)); }
    void DeleteAll() {
        for (const auto& entry : engine::detail::EnumTableOf<T>()) platform::PlayerPrefs::DeleteKey(entry.name);
    }
    void Save() { platform::PlayerPrefs::Save(); }

    int32_t GetInt(T key, int32_t defaultValue) { return platform::PlayerPrefs::GetInt(Name(key), defaultValue); }
    void SetInt(T key, int32_t value) { platform::PlayerPrefs::SetInt(Name(key), value); }
    bool GetBool(T key, bool defaultValue) { return GetInt(key, defaultValue ? 1 : 0) != 0; }
    void SetBool(T key, bool value) { SetInt(key, value ? 1 : 0); }
    float GetFloat(T key, float defaultValue) { return platform::PlayerPrefs::GetFloat(Name(key), defaultValue); }
    void SetFloat(T key, float value) { platform::PlayerPrefs::SetFloat(Name(key), value); }
    std::string GetString(T key, std::string_view defaultValue) {
        return platform::PlayerPrefs::GetString(Name(key), defaultValue);
    }
    void SetString(T key, std::string_view value) { platform::PlayerPrefs::SetString(Name(key), value); }

    // Given at construction; not used further.
    bool editor = false;

private:
    static std::string Name(T key) { return std::string(engine::EnumName(key)); }
};

}  // namespace Brisko::Database
