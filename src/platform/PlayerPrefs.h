#pragma once
// Key-value preferences of the platform: small int, float and text values under text keys that live
// across launches, in one file in the persistent data folder.
//
// PreferenceStore is one such file; PlayerPrefs is the process-wide store the game uses, opened on first
// use at Application::persistentDataPath() + "/" + kFileName (the host may Open another path first).
//
// Values are typed: a key holds one value of one type, setting it with another type replaces it, and
// reading it as another type gives the default. Changes are kept in memory until Save(), which writes
// the whole file atomically (platform/Files.h), so a crash at any point leaves the previous file whole.
// Loading a file that is missing gives an empty store; a file that cannot be read as a complete
// preferences file gives an empty store and a logged warning (and is replaced by the next Save).
// Nothing is written by itself: the game saves where it needs to, and the host saves at quit.
// Thread-safe; Save is done on the calling thread.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace platform {

class PreferenceStore {
public:
    // Opens the store at this file (loading it).
    explicit PreferenceStore(std::string filePath);
    PreferenceStore(const PreferenceStore&) = delete;
    PreferenceStore& operator=(const PreferenceStore&) = delete;

    std::string FilePath() const;

    // Switches to another file and loads it; unsaved changes are dropped.
    void Open(std::string filePath);
    // Replaces the contents with the file's (removing a temporary file a crashed save left behind).
    void Load();
    // Writes the file when something changed since the last load or save; false when writing failed
    // (the changes are kept and the next Save tries again).
    bool Save();

    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // The file's text for the current contents (exposed for tests of the format).
    std::string Serialize() const;

private:
    using Value = std::variant<int32_t, float, std::string>;

    void loadLocked();
    std::string serializeLocked() const;

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Value, std::less<>> values_;
    bool dirty_ = false;
};

class PlayerPrefs {
public:
    PlayerPrefs() = delete;

    static constexpr const char* kFileName = "preferences.txt";

    // Points the shared store at this file (loading it); changes to the previous file are saved first.
    static void Open(const std::string& filePath);
    // The shared store (opened at the default path on first use). The reference stays valid.
    static PreferenceStore& Store();

    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0) { return Store().GetInt(key, defaultValue); }
    static float GetFloat(std::string_view key, float defaultValue = 0.0f) { return Store().GetFloat(key, defaultValue); }
    static std::string GetString(std::string_view key, std::string_view defaultValue = {}) {
        return Store().GetString(key, defaultValue);
    }
    static void SetInt(std::string_view key, int32_t value) { Store().SetInt(key, value); }
    static void SetFloat(std::string_view key, float value) { Store().SetFloat(key, value); }
    static void SetString(std::string_view key, std::string_view value) { Store().SetString(key, value); }
    static bool HasKey(std::string_view key) { return Store().HasKey(key); }
    static void DeleteKey(std::string_view key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
    static bool Save() { return Store().Save(); }
};

}  // namespace platform
