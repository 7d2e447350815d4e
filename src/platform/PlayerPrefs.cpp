/*
 * Keeps typed preferences in an ordered map and turns that map into tab-separated text and back.
 * Loading goes through the whole text, closing count included, and drops everything read so far at
 * the first fault. Public methods of the store take mutex_ and leave the shared work to the Locked
 * helpers, which expect it held because the mutex is not recursive. Setters, and deletes that
 * remove something, set dirty_; Save writes only while it is set. The process-wide store has a
 * second mutex around its opening, and where both are held that one is taken first.
 */
#include "platform/PlayerPrefs.h"

#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

#include "engine/log/Log.h"
#include "platform/Application.h"
#include "platform/Files.h"

namespace platform {

// File format, one entry a line, fields separated by a tab:
//   tibbo-preferences 1
//   i <key> <decimal int32>
//   f <key> <shortest round-trip float text>
//   s <key> <text>
//   end <number of entries>
// Keys and texts escape backslash, tab, line feed and carriage return as \\ \t \n \r. The closing line
// makes a cut-off file recognisable.

namespace {

constexpr std::string_view kHeader = "tibbo-preferences 1";

// Leaves no raw tab or line break in a field, so the loader can cut lines and fields with a plain
// split. The backslash itself is doubled, which keeps the text reversible.
std::string escape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (char c : s) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\t': out += "\\t"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out;
}

// Reverses escape: the four characters a\tb become three, with a real tab in the middle. A lone
// backslash at the end or an unknown letter after one gives no value, which the loader treats as
// damage.
std::optional<std::string> unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] != '\\') {
            out += s[i];
            continue;
        }
        if (++i >= s.size()) return std::nullopt;
        switch (s[i]) {
            case '\\': out += '\\'; break;
            case 't': out += '\t'; break;
            case 'n': out += '\n'; break;
            case 'r': out += '\r'; break;
            default: return std::nullopt;
        }
    }
    return out;
}

// Accepts the text only when all of it is one number that fits T: "12x", an empty field and
// 3000000000 as int32 are all refused. from_chars ignores the locale, so a file reads the same
// under any language setting.
template <typename T>
std::optional<T> number(std::string_view s) {
    T v{};
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return v;
}

// Keeps empty parts, so an empty text value still counts as a field, and empty input gives one
// empty part. The parts are views into s and must not outlive its characters.
std::vector<std::string_view> split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        size_t at = s.find(sep, start);
        if (at == std::string_view::npos) {
            parts.push_back(s.substr(start));
            return parts;
        }
        parts.push_back(s.substr(start, at - start));
        start = at + 1;
    }
}

}  // namespace

PreferenceStore::PreferenceStore(std::string filePath) { Open(std::move(filePath)); }

// Returns a copy made under the lock, since Open may replace path_ from another thread.
std::string PreferenceStore::FilePath() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return path_;
}

// The path and the contents change under one lock, so no other thread sees the new path with the
// old values.
void PreferenceStore::Open(std::string filePath) {
    std::lock_guard<std::mutex> lock(mutex_);
    path_ = std::move(filePath);
    loadLocked();
}

void PreferenceStore::Load() {
    std::lock_guard<std::mutex> lock(mutex_);
    loadLocked();
}

// The caller holds mutex_. Contents and dirty_ are reset first, so each early return below leaves
// an empty, unchanged store.
void PreferenceStore::loadLocked() {
    values_.clear();
    dirty_ = false;
    // A store without a path lives in memory only and must not reach the file calls below.
    if (path_.empty()) return;
    // A temporary file can only be the remains of a save that did not finish; the real file is whole.
    ::unlink(AtomicWriteTempPath(path_).c_str());

    std::optional<std::string> text = ReadWholeFile(path_);
    if (!text) return;
    // Entries stored before the fault was found are dropped too. dirty_ stays false, so the
    // damaged file remains on disk until a value is set and Save runs.
    auto corrupt = [this](const std::string& why) {
        values_.clear();
        engine::Debug::LogWarning("Preferences file \"" + path_ + "\" is damaged (" + why + "); starting empty");
    };
    if (text->empty() || text->back() != '\n') return corrupt("incomplete");
    // The final line feed is cut off first; otherwise split would add an empty last line and the
    // closing line would not be found.
    std::vector<std::string_view> lines = split(std::string_view(*text).substr(0, text->size() - 1), '\n');
    if (lines.size() < 2 || lines.front() != kHeader) return corrupt("unknown header");
    std::vector<std::string_view> last = split(lines.back(), '\t');
    std::optional<size_t> count = last.size() == 2 && last[0] == "end" ? number<size_t>(last[1]) : std::nullopt;
    // Header and closing line are not entries: a file of four lines must end with "end", a tab and
    // 2.
    if (!count || *count != lines.size() - 2) return corrupt("incomplete");
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::vector<std::string_view> f = split(lines[i], '\t');
        // Tabs inside keys and texts are escaped, so a whole entry has exactly three fields.
        std::optional<std::string> key = f.size() == 3 ? unescape(f[1]) : std::nullopt;
        if (!key || f[0].size() != 1) return corrupt("bad line " + std::to_string(i + 1));
        Value value;
        if (f[0] == "i") {
            std::optional<int32_t> v = number<int32_t>(f[2]);
            if (!v) return corrupt("bad number on line " + std::to_string(i + 1));
            value = *v;
        } else if (f[0] == "f") {
            std::optional<float> v = number<float>(f[2]);
            if (!v) return corrupt("bad number on line " + std::to_string(i + 1));
            value = *v;
        } else if (f[0] == "s") {
            std::optional<std::string> v = unescape(f[2]);
            if (!v) return corrupt("bad text on line " + std::to_string(i + 1));
            value = std::move(*v);
        } else {
            return corrupt("bad type on line " + std::to_string(i + 1));
        }
        // If a key occurs twice the later line wins; the count above is of lines, not of distinct
        // keys.
        values_[std::move(*key)] = std::move(value);
    }
}

std::string PreferenceStore::Serialize() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return serializeLocked();
}

// The caller holds mutex_. The map is ordered by key, so equal contents give equal text. With the
// int 5 under "a", the lines are the header, "i a 5" and "end 1", with tabs between the fields.
std::string PreferenceStore::serializeLocked() const {
    std::string out(kHeader);
    out += '\n';
    for (const auto& [key, value] : values_) {
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            out += "i\t" + escape(key) + "\t" + std::to_string(*i);
        } else if (const float* f = std::get_if<float>(&value)) {
            char buf[64];
            // Without a precision argument to_chars writes the shortest text that reads back as
            // the same float, so 0.1f is stored as 0.1.
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *f);
            out += "f\t" + escape(key) + "\t" + std::string(buf, ec == std::errc() ? end : buf);
        } else {
            out += "s\t" + escape(key) + "\t" + escape(std::get<std::string>(value));
        }
        out += '\n';
    }
    out += "end\t" + std::to_string(values_.size()) + "\n";
    return out;
}

// The lock is held during the write, so no change can slip in between serializing and clearing
// dirty_; other threads' reads wait that long. An unchanged store reports success even without a
// path, a changed one without a path fails.
bool PreferenceStore::Save() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!dirty_) return true;
    if (path_.empty()) return false;
    size_t slash = path_.find_last_of('/');
    // For "/a/b/p.txt" this creates "/a/b". A bare file name has no folder to create, and a slash
    // at position 0 means the root.
    if (slash != std::string::npos && slash > 0) CreateDirectories(path_.substr(0, slash));
    if (!WriteFileAtomically(path_, serializeLocked())) {
        engine::Debug::LogWarning("Preferences not saved to \"" + path_ + "\"");
        return false;
    }
    dirty_ = false;
    return true;
}

// get_if gives null when the key holds another type, so a float under this key yields the default
// and is not converted.
int32_t PreferenceStore::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    const int32_t* v = it != values_.end() ? std::get_if<int32_t>(&it->second) : nullptr;
    return v != nullptr ? *v : defaultValue;
}

float PreferenceStore::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    const float* v = it != values_.end() ? std::get_if<float>(&it->second) : nullptr;
    return v != nullptr ? *v : defaultValue;
}

// Returns a copy, which stays valid when another thread later replaces or deletes the entry.
std::string PreferenceStore::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    const std::string* v = it != values_.end() ? std::get_if<std::string>(&it->second) : nullptr;
    return v != nullptr ? *v : std::string(defaultValue);
}

// Replaces the whole variant, so the key may change type. dirty_ is set even when the value is the
// same as before.
void PreferenceStore::SetInt(std::string_view key, int32_t value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.insert_or_assign(std::string(key), Value(value));
    dirty_ = true;
}

void PreferenceStore::SetFloat(std::string_view key, float value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.insert_or_assign(std::string(key), Value(value));
    dirty_ = true;
}

void PreferenceStore::SetString(std::string_view key, std::string_view value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
    dirty_ = true;
}

bool PreferenceStore::HasKey(std::string_view key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return values_.find(key) != values_.end();
}

// A key that is not there leaves dirty_ alone, so no needless write follows.
void PreferenceStore::DeleteKey(std::string_view key) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

void PreferenceStore::DeleteAll() {
    std::lock_guard<std::mutex> lock(mutex_);
    if (values_.empty()) return;
    values_.clear();
    dirty_ = true;
}

namespace {

// mutex guards opened and the choice of file; the store's values are guarded by its own mutex. The
// empty path means that constructing it touches no file.
struct SharedStore {
    std::mutex mutex;
    bool opened = false;
    PreferenceStore store{std::string()};
};

// A function-local static is built on the first call, once even with several threads, so it is
// ready whenever another static's constructor asks for it.
SharedStore& shared() {
    static SharedStore s;
    return s;
}

}  // namespace

void PlayerPrefs::Open(const std::string& filePath) {
    SharedStore& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    // Must come before the store's Open, which drops unsaved changes.
    if (s.opened) s.store.Save();
    s.store.Open(filePath);
    s.opened = true;
}

// The check and the opening share one lock, so threads arriving together load the default file
// once. A path opened earlier through Open is kept.
PreferenceStore& PlayerPrefs::Store() {
    SharedStore& s = shared();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.opened) {
        s.store.Open(Application::persistentDataPath() + "/" + kFileName);
        s.opened = true;
    }
    return s.store;
}

}  // namespace platform
