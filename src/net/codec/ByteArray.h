#pragma once
// Network::ByteArray: the growable byte buffer that ByteData writes into.
//
// The buffer given at construction (or by reserve) is kept as `arrOrig`; when an append does not fit, a
// larger buffer replaces `arr` (four times the needed size for a single byte, twice for a range) and
// Clear returns to the original one. Caller errors (a range outside its source, expand below the bytes
// written, DataAdded beyond the buffer) are logged and change nothing.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace Network {

class ByteArray {
public:
    using Buffer = std::vector<uint8_t>;

    explicit ByteArray(int32_t size);

    // Appends one byte.
    void Add(uint8_t value);
    void AddRange(std::span<const uint8_t> bytes);
    // Appends `length` bytes of `bytes` starting at `offset`.
    void AddRange(std::span<const uint8_t> bytes, int32_t offset, int32_t length);
    // Appends `length` bytes from raw memory.
    void AddRange(const void* data, int32_t length);
    // Appends `amount` copies of `value`.
    void AddBytes(uint8_t value, int32_t amount);

    // A new buffer of `size` bytes holding the bytes written so far; `arrOrig` stays.
    void expand(int32_t size);
    // A new buffer of `size` bytes becomes both the original and the current one; the content is dropped.
    void reserve(int32_t size);
    // Drops the content and returns to the original buffer.
    void Clear();
    // The current buffer itself when it is exactly full and no copy is asked for; else a copy of the
    // `count` bytes.
    std::shared_ptr<Buffer> ToArray(bool forceDeepCopy) const;
    // Counts `n` bytes that the caller wrote straight into the buffer at `count`.
    void DataAdded(int32_t n);

    // Makes room for `length` more bytes by the range rule; false (logged) when that cannot be done.
    bool EnsureRoomForRange(int32_t length);
    // The current buffer's bytes and length.
    uint8_t* data() { return arr->data(); }
    const uint8_t* data() const { return arr->data(); }
    int32_t capacity() const { return static_cast<int32_t>(arr->size()); }

    std::shared_ptr<Buffer> arrOrig;
    std::shared_ptr<Buffer> arr;
    int32_t count = 0;

private:
    void GrowTo(int64_t size);
};

}  // namespace Network
