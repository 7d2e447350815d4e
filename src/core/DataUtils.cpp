#include "core/DataUtils.h"

#include <cmath>
#include <cstring>
#include <exception>
#include <string>

#include "core/CompositeFormat.h"
#include "core/Log.h"

namespace {

// Writes the decimal digits of a non-negative magnitude, least significant first, then reverses them in
// place. Returns the number of digits (at least one).
template <class Char>
int32_t WriteMagnitude(uint64_t magnitude, Char* out) {
    int32_t n = 0;
    do {
        out[n++] = static_cast<Char>('0' + static_cast<int>(magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    DataUtils::reverse(out, 0, n);
    return n;
}

int32_t DecimalLength(uint64_t magnitude) {
    int32_t n = 1;
    while (magnitude >= 10) {
        magnitude /= 10;
        ++n;
    }
    return n;
}

template <class Char>
int32_t WriteInt(int32_t num, Char* arr, int32_t arrLength, int32_t offset) {
    const bool negative = num < 0;
    // The magnitude in 64 bits, so that the smallest int prints whole.
    const uint64_t magnitude =
        negative ? static_cast<uint64_t>(-static_cast<int64_t>(num)) : static_cast<uint64_t>(num);
    const int32_t length = DecimalLength(magnitude) + (negative ? 1 : 0);
    if (arr == nullptr || offset < 0 || static_cast<int64_t>(offset) + length > arrLength) {
        Log::WriteError("intToString: the text of " + std::to_string(num) + " does not fit at offset " +
                        std::to_string(offset) + " of an array of " + std::to_string(arrLength));
        return 0;
    }
    Char* p = arr + offset;
    if (negative) *p++ = static_cast<Char>('-');
    WriteMagnitude(magnitude, p);
    return length;
}

// Fixed-point text of a float: the integer part truncated toward zero, then `decimals` digits of the
// fraction, which is scaled by ten `decimals` times in single precision and truncated, never rounded.
// Values beyond the 32-bit range write the nearest int's text; NaN writes the text of 0 and is logged.
// `decimals` must be at most kMaxFloatDecimals. Returns the length (arr must hold kMaxFloatText).
constexpr int32_t kMaxFloatDecimals = 18;
constexpr int32_t kMaxFloatText = 1 + 10 + 1 + kMaxFloatDecimals;
static_assert(kMaxFloatText <= DataUtils::kBuffLength);

int32_t WriteFloat(float num, uint8_t decimals, char* arr) {
    if (std::isnan(num)) {
        Log::WriteError("floatToString: the value is NaN");
        num = 0.0f;
    }
    int32_t pos = 0;
    if (num < 0.0f) {
        arr[pos++] = '-';
        num = -num;
    }
    // The fraction, in single precision (0 for infinities and for every float of 2^23 or more).
    const float whole = std::trunc(num);
    volatile float f = std::isinf(num) ? 0.0f : num - whole;
    for (int k = 0; k < decimals; ++k) f = f * 10.0f;
    // The integer part, saturated to the 32-bit range (2^31 itself only with a "-" before it).
    const uint64_t limit = pos > 0 ? UINT64_C(2147483648) : UINT64_C(2147483647);
    const uint64_t intPart = whole >= static_cast<float>(limit) ? limit : static_cast<uint64_t>(whole);
    pos += WriteMagnitude(intPart, arr + pos);
    if (decimals > 0) {
        arr[pos++] = '.';
        // f < 10^decimals <= 10^18, so the truncated digits fit 64 bits.
        const uint64_t digits = static_cast<uint64_t>(static_cast<float>(f));
        const int32_t count = DecimalLength(digits);
        for (int32_t k = count; k < decimals; ++k) arr[pos++] = '0';
        pos += WriteMagnitude(digits, arr + pos);
    }
    return pos;
}

uint8_t ClampDecimals(uint8_t decimals, int32_t maxDecimals, const char* what) {
    if (decimals <= maxDecimals) return decimals;
    Log::WriteError(std::string(what) + ": " + std::to_string(decimals) + " decimals do not fit, writing " +
                    std::to_string(maxDecimals));
    return static_cast<uint8_t>(maxDecimals);
}

// Characters of kRandomAlphabet from the secure generator. Each random byte below 248 (= 4 × 62) picks
// character byte mod 62; larger bytes are drawn again, so every character is equally likely.
bool FillRandomAlphabet(char* out, int32_t len) {
    constexpr int32_t kAlphabet = static_cast<int32_t>(DataUtils::kRandomAlphabet.size());
    constexpr uint8_t kLimit = static_cast<uint8_t>(256 / kAlphabet * kAlphabet);
    uint8_t pool[64];
    int32_t filled = 0;
    bool ok = true;
    while (filled < len) {
        if (!platform::Crypto::SecureRandomBytes(pool, sizeof(pool))) {
            ok = false;
            break;
        }
        for (size_t k = 0; k < sizeof(pool) && filled < len; ++k)
            if (pool[k] < kLimit) out[filled++] = DataUtils::kRandomAlphabet[pool[k] % kAlphabet];
    }
    volatile uint8_t* wipe = pool;
    for (size_t k = 0; k < sizeof(pool); ++k) wipe[k] = 0;
    if (!ok) {
        volatile char* w = out;
        for (int32_t k = 0; k < len; ++k) w[k] = 0;
        Log::WriteError("randomString: the secure random source failed");
    }
    return ok;
}

// ASCII bytes of a UTF-8 text: every character outside ASCII becomes one "?" per UTF-16 unit, as the
// ASCII encoder does.
std::vector<uint8_t> AsciiBytes(std::string_view s) {
    std::vector<uint8_t> out;
    out.reserve(s.size());
    for (size_t k = 0; k < s.size();) {
        const auto c = static_cast<uint8_t>(s[k]);
        if (c < 0x80) {
            out.push_back(c);
            ++k;
            continue;
        }
        size_t len = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
        if (k + len > s.size()) len = s.size() - k;
        out.push_back('?');
        if (len == 4) out.push_back('?');  // a supplementary character is two UTF-16 units
        k += len;
    }
    return out;
}

}  // namespace

// ---- shared buffer ----

std::vector<char>& DataUtils::buff() {
    static std::vector<char> b(kBuffLength, '\0');
    return b;
}

char* DataUtils::buffData() { return buff().data(); }

// ---- number texts ----

std::string DataUtils::intToString(int32_t num) {
    char* b = buffData();
    const int32_t n = WriteInt(num, b, kBuffLength, 0);
    return std::string(b, static_cast<size_t>(n));
}

int32_t DataUtils::intToStringCharArr(int32_t num, char* arr, int32_t arrLength, int32_t offset) {
    return WriteInt(num, arr, arrLength, offset);
}

int32_t DataUtils::intToStringByteArr(int32_t num, uint8_t* arr, int32_t arrLength, int32_t offset) {
    return WriteInt(num, arr, arrLength, offset);
}

std::string DataUtils::floatToString(float num, uint8_t decimals) {
    decimals = ClampDecimals(decimals, kMaxFloatDecimals, "floatToString");
    char* b = buffData();
    const int32_t n = WriteFloat(num, decimals, b);
    return std::string(b, static_cast<size_t>(n));
}

int32_t DataUtils::floatToStringCharArr(float num, uint8_t decimals, char* arr, int32_t arrLength, int32_t offset) {
    decimals = ClampDecimals(decimals, kMaxFloatDecimals, "floatToString");
    char text[kMaxFloatText];
    const int32_t n = WriteFloat(num, decimals, text);
    if (arr == nullptr || offset < 0 || static_cast<int64_t>(offset) + n > arrLength) {
        Log::WriteError("floatToString: the text does not fit at offset " + std::to_string(offset) +
                        " of an array of " + std::to_string(arrLength));
        return 0;
    }
    std::memcpy(arr + offset, text, static_cast<size_t>(n));
    return n;
}

std::string DataUtils::doubleToString(double num, uint8_t decimals) {
    // Up to 10^16 the integer part has at most 17 digits; with the sign and the point that leaves room
    // for 11 decimals in the shared buffer.
    constexpr int32_t kMaxDoubleDecimals = kBuffLength - 1 - 17 - 1;
    if (std::isnan(num) || std::fabs(num) > 1e16) return DoubleDefaultText(num);
    decimals = ClampDecimals(decimals, kMaxDoubleDecimals, "doubleToString");
    char* b = buffData();
    int32_t pos = 0;
    if (num < 0.0) {
        b[pos++] = '-';
        num = -num;
    }
    const double whole = std::trunc(num);
    volatile double f = num - whole;
    for (int k = 0; k < decimals; ++k) f = f * 10.0;
    pos += WriteMagnitude(static_cast<uint64_t>(whole), b + pos);
    if (decimals > 0) {
        b[pos++] = '.';
        const uint64_t digits = static_cast<uint64_t>(static_cast<double>(f));
        for (int32_t k = DecimalLength(digits); k < decimals; ++k) b[pos++] = '0';
        pos += WriteMagnitude(digits, b + pos);
    }
    return std::string(b, static_cast<size_t>(pos));
}

// ---- byte order and buffers ----

void DataUtils::Reverse(uint8_t* p, int32_t offset, int32_t len) { reverse(p, offset, len); }

void DataUtils::cutDataFromArrayStart(uint8_t* arr, int32_t count, int32_t dataLeft) {
    for (int32_t i = 0; i < dataLeft; ++i) {
        arr[i] = arr[count + i];
        arr[count + i] = 0;
    }
}

void DataUtils::cutDataFromArrayStart(std::vector<uint8_t>& arr, int32_t count, int32_t dataLeft) {
    if (count < 0 || dataLeft <= 0 || static_cast<int64_t>(count) + dataLeft > static_cast<int64_t>(arr.size())) {
        if (dataLeft > 0)
            Log::WriteError("cutDataFromArrayStart: " + std::to_string(count) + " + " + std::to_string(dataLeft) +
                            " bytes are outside an array of " + std::to_string(arr.size()));
        return;
    }
    cutDataFromArrayStart(arr.data(), count, dataLeft);
}

bool DataUtils::arraysMatch(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) { return a == b; }

// ---- random texts, hashes, masking ----

std::string DataUtils::randomString(int32_t len) {
    if (len <= 0) return {};
    std::vector<char>& b = buff();
    if (static_cast<int32_t>(b.size()) < len) b.resize(static_cast<size_t>(len));
    if (!FillRandomAlphabet(b.data(), len)) return {};
    std::string out(b.data(), static_cast<size_t>(len));
    // The text may be a password: leave no copy in the shared buffer.
    volatile char* w = b.data();
    for (int32_t k = 0; k < len; ++k) w[k] = 0;
    return out;
}

bool DataUtils::randomString(char* arr, int32_t len) {
    if (len <= 0) return true;
    if (arr == nullptr) return false;
    return FillRandomAlphabet(arr, len);
}

std::string DataUtils::base64Hashed(std::string_view text) {
    return platform::Crypto::Base64Encode(platform::Crypto::Sha512(text));
}

std::string DataUtils::base64Hashed(const std::vector<uint8_t>& data) {
    return platform::Crypto::Base64Encode(platform::Crypto::Sha512(data));
}

std::string DataUtils::base64HashedSalted(std::string_view pass, std::string& salt) {
    salt = randomString(8);
    std::string salted;
    salted.reserve(pass.size() + salt.size());
    salted.append(pass).append(salt);
    return base64Hashed(std::string_view(salted));
}

std::vector<uint8_t> DataUtils::encrypt_XOR(const std::vector<uint8_t>& input, const std::vector<uint8_t>& key) {
    std::vector<uint8_t> out(input);
    encrypt_XOR_noAlloc(out, key);
    return out;
}

void DataUtils::encrypt_XOR_noAlloc(std::vector<uint8_t>& data, const std::vector<uint8_t>& key) {
    if (key.empty()) {
        if (!data.empty()) Log::WriteError("encrypt_XOR: the key is empty");
        return;
    }
    const size_t keyLength = key.size();
    for (size_t k = 0; k < data.size(); ++k) data[k] ^= key[k % keyLength];
}

// ---- proof-of-work puzzle ----

DataUtils::SHA512PuzzleSolver::SHA512PuzzleSolver(std::string_view challengeB64, std::string_view constString,
                                                  std::string_view baseString, int32_t maxCandidate)
    : max(maxCandidate) {
    if (auto decoded = platform::Crypto::Base64Decode(challengeB64);
        decoded && decoded->size() == platform::Crypto::kSha512Size) {
        targetBytes = std::move(*decoded);
    }
    s.reserve(constString.size() + baseString.size());
    s.append(constString).append(baseString);
    sBytes = AsciiBytes(s);
    stringArr.assign(sBytes.size() + 20, 0);
    std::memcpy(stringArr.data(), sBytes.data(), sBytes.size());
}

DataUtils::SHA512PuzzleSolver::StepResult DataUtils::SHA512PuzzleSolver::update() {
    // A challenge that is not a 64-byte digest can match nothing.
    if (!valid()) return {true, 0};
    const int32_t k = i + 1;
    const size_t prefix = sBytes.size();
    const int32_t digits = WriteMagnitude(static_cast<uint64_t>(static_cast<uint32_t>(k)), stringArr.data() + prefix);
    platform::Crypto::Sha512Digest digest;
    if (hasher.Compute(stringArr.data(), prefix + static_cast<size_t>(digits), digest) &&
        std::memcmp(digest.data(), targetBytes.data(), digest.size()) == 0) {
        return {true, k};
    }
    i = k;
    if (k > max) return {true, 0};
    return {false, 0};
}

int32_t DataUtils::solveSHA512Puzzle(std::string_view challengeB64, std::string_view constString,
                                     std::string_view baseString, int32_t max) {
    if (max <= 0) return 0;
    SHA512PuzzleSolver solver(challengeB64, constString, baseString, max);
    for (int32_t step = 0; step < max; ++step) {
        const auto r = solver.update();
        if (r.done) return r.value;
    }
    return 0;
}
