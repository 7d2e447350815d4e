/*
 * Converts between UTF-8 text and UTF-16 units for the fixed-capacity strings, and reports texts
 * that are too long and indexes out of range. Incoming text is stored up to the capacity but
 * counted in full, which lets the caller detect a cut. An oversized text is only logged, while a
 * bad index throws.
 */
#include "core/FixedString.h"

#include "core/Log.h"
#include "core/UnicodeCategories.h"

namespace Brisko::Collections::detail {

int32_t Utf8ToUtf16(std::string_view text, char16_t* out, int32_t capacity) {
    int32_t units = 0;
    auto put = [&](char16_t unit) {
        if (units < capacity) out[units] = unit;
        ++units;
    };
    for (size_t pos = 0; pos < text.size();) {
        size_t len = 1;
        char32_t cp = unicode::DecodeUtf8(text, pos, len);
        pos += len;
        if (cp == unicode::kInvalidCodePoint) cp = 0xFFFD;
        if (cp >= 0x10000) {
            // Code points above U+FFFF need a surrogate pair: U+1F600 minus 0x10000 is 0xF600,
            // which gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            put(static_cast<char16_t>(0xD800 + (cp >> 10)));
            put(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            put(static_cast<char16_t>(cp));
        }
    }
    // Clears the tail so that no older units remain behind a shorter text.
    for (int32_t i = units; i < capacity; ++i) out[i] = 0;
    return units;
}

std::string Utf16ToUtf8(const char16_t* units, int32_t count) {
    std::string text;
    text.reserve(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        char32_t cp = units[i];
        // A high surrogate is joined only with a low one that follows within count, so a pair
        // split by the capacity ends in U+FFFD.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(units[i + 1]) - 0xDC00);
            ++i;
        } else if (cp >= 0xD800 && cp < 0xE000) {
            cp = 0xFFFD;
        }
        if (cp < 0x80) {
            text += static_cast<char>(cp);
        } else if (cp < 0x800) {
            text += static_cast<char>(0xC0 | (cp >> 6));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            text += static_cast<char>(0xE0 | (cp >> 12));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            text += static_cast<char>(0xF0 | (cp >> 18));
            text += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            text += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            text += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return text;
}

void LogStringTooLarge(int32_t length) { Log::WriteError("string too large " + std::to_string(length)); }

void ThrowUnitIndex(int32_t index, int32_t count) {
    // The limit shown is count - 1, so an empty text reports max -1.
    throw std::out_of_range("Index out of range " + std::to_string(index) + " max " + std::to_string(count - 1));
}

}  // namespace Brisko::Collections::detail
