#pragma once
// DataUtils: small, allocation-conscious data work shared by every layer: in-place byte-order reversal
// for the big-endian network codec, number texts through one shared character buffer, random texts
// over letters and digits, SHA-512 digests in Base64, the proof-of-work puzzle solver that the server
// registration runs on a background thread, and the repeating-key XOR of the load-balancer replies.
//
// The shared buffer makes the number texts and the buffered random texts main thread only. The byte
// operations, the XOR and the puzzle solver keep no shared state.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/Crypto.h"

class DataUtils {
public:
    DataUtils() = delete;

    static constexpr int32_t kBuffLength = 30;
    // Letters and digits that random texts draw from.
    static constexpr std::string_view kRandomAlphabet =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

    // ---- number texts ----
    // Decimal text of num ("-" first for negatives; at most 11 characters). Allocates only the result.
    static std::string intToString(int32_t num);
    // Writes the same characters into arr from offset; returns the count written. Writes nothing (and
    // returns 0) when the text would not fit before arrLength.
    static int32_t intToStringCharArr(int32_t num, char* arr, int32_t arrLength, int32_t offset);
    static int32_t intToStringByteArr(int32_t num, uint8_t* arr, int32_t arrLength, int32_t offset);
    template <size_t N>
    static int32_t intToStringCharArr(int32_t num, char (&arr)[N], int32_t offset) {
        return intToStringCharArr(num, arr, static_cast<int32_t>(N), offset);
    }
    static int32_t intToStringCharArr(int32_t num, std::vector<char>& arr, int32_t offset) {
        return intToStringCharArr(num, arr.data(), static_cast<int32_t>(arr.size()), offset);
    }
    static int32_t intToStringByteArr(int32_t num, std::vector<uint8_t>& arr, int32_t offset) {
        return intToStringByteArr(num, arr.data(), static_cast<int32_t>(arr.size()), offset);
    }
    // Fixed-point text with the fraction truncated to `decimals` digits, in single precision.
    static std::string floatToString(float num, uint8_t decimals);
    // Writes the same text into arr from offset; returns the count written (0 when it would not fit).
    static int32_t floatToStringCharArr(float num, uint8_t decimals, char* arr, int32_t arrLength, int32_t offset);
    static std::string doubleToString(double num, uint8_t decimals);

    // ---- byte order and buffers ----
    static void Reverse2(uint8_t* p) {
        uint8_t t = p[0];
        p[0] = p[1];
        p[1] = t;
    }
    static void Reverse4(uint8_t* p) {
        uint8_t t = p[0];
        p[0] = p[3];
        p[3] = t;
        t = p[1];
        p[1] = p[2];
        p[2] = t;
    }
    static void Reverse8(uint8_t* p) {
        for (int k = 0; k < 4; ++k) {
            uint8_t t = p[k];
            p[k] = p[7 - k];
            p[7 - k] = t;
        }
    }
    static void Reverse(uint8_t* p, int32_t offset, int32_t len);
    template <class T>
    static void reverse(T* arr, int32_t offset, int32_t len) {
        if (len < 2) return;
        int32_t a = offset;
        int32_t b = offset + len - 1;
        while (a < b) {
            T t = arr[a];
            arr[a] = arr[b];
            arr[b] = t;
            ++a;
            --b;
        }
    }
    // Bounds-checked form: nothing when the range does not lie within the vector.
    template <class T>
    static void reverse(std::vector<T>& arr, int32_t offset, int32_t len) {
        if (len < 2 || offset < 0 || static_cast<int64_t>(offset) + len > static_cast<int64_t>(arr.size())) return;
        reverse(arr.data(), offset, len);
    }
    // Moves the dataLeft bytes after the first count to the start, zeroing each vacated source byte.
    static void cutDataFromArrayStart(uint8_t* arr, int32_t count, int32_t dataLeft);
    static void cutDataFromArrayStart(std::vector<uint8_t>& arr, int32_t count, int32_t dataLeft);
    static bool arraysMatch(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b);

    // ---- random texts, hashes, masking ----
    // len characters of kRandomAlphabet from the operating system's secure source, each equally likely.
    // An empty text (and a logged error) when the source fails; an empty text for len <= 0.
    static std::string randomString(int32_t len);
    // Fills the first len characters of arr the same way, allocating nothing; false when the source
    // failed (arr then holds no secret).
    static bool randomString(char* arr, int32_t len);
    static std::string base64Hashed(std::string_view text);
    static std::string base64Hashed(const std::vector<uint8_t>& data);
    static std::string base64HashedSalted(std::string_view pass, std::string& salt);
    // Byte i is input[i] XOR key[i mod key length]. An empty key leaves the bytes unchanged.
    static std::vector<uint8_t> encrypt_XOR(const std::vector<uint8_t>& input, const std::vector<uint8_t>& key);
    static void encrypt_XOR_noAlloc(std::vector<uint8_t>& data, const std::vector<uint8_t>& key);
    // Runs the puzzle on the calling thread: the solving candidate, or 0.
    static int32_t solveSHA512Puzzle(std::string_view challengeB64, std::string_view constString,
                                     std::string_view baseString, int32_t max);

    // One proof-of-work solve: finds k in 1 .. max whose decimal text, appended to s, has the SHA-512
    // digest targetBytes.
    struct SHA512PuzzleSolver {
        struct StepResult {
            bool done = false;
            int32_t value = 0;
        };

        // A challenge that is not Base64 of a 64-byte digest gives a solver whose first step reports
        // done with 0.
        SHA512PuzzleSolver(std::string_view challengeB64, std::string_view constString, std::string_view baseString,
                           int32_t max);

        // Tries candidate i + 1.
        StepResult update();
        bool valid() const { return targetBytes.size() == 64; }

        std::vector<uint8_t> targetBytes;
        platform::Crypto::Sha512Hasher hasher;  // the solver's own, never shared
        std::string s;
        std::vector<uint8_t> sBytes;
        std::vector<uint8_t> stringArr;
        int32_t i = 0;
        int32_t max = 0;
    };

    // The background form of the solver, a threaded job (core/AsyncPuzzleSolver.h).
    class AsyncPuzzleSolver;

private:
    static char* buffData();
    static std::vector<char>& buff();
};

#include "core/AsyncPuzzleSolver.h"  // IWYU pragma: export
