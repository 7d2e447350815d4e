#pragma once
// Unicode helpers for text filters: UTF-8 decoding and the general-category test used when player input
// may only keep letters, numbers, punctuation and currency symbols.
#include <cstddef>
#include <string_view>

namespace unicode {

inline constexpr char32_t kInvalidCodePoint = 0xFFFFFFFF;

// The code point starting at text[pos]; len receives its byte length (at least 1). A malformed or
// truncated sequence, an overlong form or an encoded surrogate gives kInvalidCodePoint with len 1.
char32_t DecodeUtf8(std::string_view text, size_t pos, size_t& len);

// True for the general categories L* (letters), N* (numbers), P* (punctuation) and Sc (currency
// symbols), after Unicode 14.
bool IsLetterNumberPunctuationOrCurrency(char32_t cp);

}  // namespace unicode
