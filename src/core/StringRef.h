#pragma once
// StringRef: a view of MyLength characters of MyString starting at MyStartIndex, so that the pieces of a
// split text need no new texts. The viewed text must outlive the view.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

struct StringRef {
    const std::string* MyString = nullptr;
    int32_t MyStartIndex = 0;
    int32_t MyLength = 0;

    StringRef() = default;
    StringRef(const std::string& s, int32_t start, int32_t length)
        : MyString(&s), MyStartIndex(start), MyLength(length) {}

    char operator[](int32_t i) const { return (*MyString)[static_cast<size_t>(MyStartIndex + i)]; }
    int32_t Length() const { return MyLength; }
    int32_t StartIndex() const { return MyStartIndex; }

    std::string_view view() const {
        if (MyString == nullptr) return {};
        return std::string_view(*MyString).substr(static_cast<size_t>(MyStartIndex), static_cast<size_t>(MyLength));
    }
    std::string GetString() const { return std::string(view()); }
    std::string ToString() const { return GetString(); }

    // Equal when the text has exactly MyLength characters and each matches the view; a missing text
    // (nullptr) is never equal.
    bool Equals(const std::string* other) const { return other != nullptr && *this == *other; }
    bool operator==(std::string_view s) const { return s == view(); }
    bool operator!=(std::string_view s) const { return !(*this == s); }
    bool operator==(const char* s) const { return s != nullptr && *this == std::string_view(s); }
    bool operator!=(const char* s) const { return !(*this == s); }

    // The hash of the viewed characters as a text (equal to the hash of an equal std::string).
    size_t GetHashCode() const { return std::hash<std::string_view>{}(view()); }
};
