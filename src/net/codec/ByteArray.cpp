/*
 * Keeps the written bytes at the front of a full-size vector: `count` says how many are written,
 * and the vector's size is the capacity. An append makes room first, then stores at `count` and
 * moves it on. Growth swaps in a new buffer and leaves `arrOrig` alone, so a pointer taken from
 * data() before an append may no longer point into the current buffer.
 */
#include "net/codec/ByteArray.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <string>

#include "core/Log.h"

namespace Network {

namespace {

constexpr int64_t kMaxSize = std::numeric_limits<int32_t>::max();

std::shared_ptr<ByteArray::Buffer> NewBuffer(int32_t size) {
    if (size < 0) {
        Log::WriteError("ByteArray negative size " + std::to_string(size));
        size = 0;
    }
    return std::make_shared<ByteArray::Buffer>(static_cast<size_t>(size));
}

}  // namespace

ByteArray::ByteArray(int32_t size) : arrOrig(NewBuffer(size)), arr(arrOrig) {}

void ByteArray::GrowTo(int64_t size) {
    // Callers have checked that the bytes they need fit, so the clamp only trims spare room: a
    // single-byte append at 600,000,000 asks for 2,400,000,004 and gets 2,147,483,647.
    size = std::min(size, kMaxSize);
    auto grown = std::make_shared<Buffer>(static_cast<size_t>(size));
    if (count > 0) std::memcpy(grown->data(), arr->data(), static_cast<size_t>(count));
    arr = std::move(grown);
}

void ByteArray::Add(uint8_t value) {
    if (capacity() < static_cast<int64_t>(count) + 1) {
        if (count >= kMaxSize) {
            Log::WriteError("ByteArray full at " + std::to_string(count));
            return;
        }
        // A full 16-byte buffer grows to (16 + 1) * 4 = 68 bytes; the product is taken in 64 bits
        // because four times a large count overflows int32_t.
        GrowTo((static_cast<int64_t>(count) + 1) * 4);
    }
    (*arr)[static_cast<size_t>(count)] = value;
    count += 1;
}

bool ByteArray::EnsureRoomForRange(int32_t length) {
    if (length < 0) {
        Log::WriteError("ByteArray negative length " + std::to_string(length));
        return false;
    }
    const int64_t needed = static_cast<int64_t>(count) + length;
    if (needed <= capacity()) return true;
    if (needed > kMaxSize) {
        Log::WriteError("ByteArray cannot hold " + std::to_string(needed) + " bytes");
        return false;
    }
    GrowTo(needed * 2);
    return true;
}

void ByteArray::AddRange(std::span<const uint8_t> bytes) {
    AddRange(bytes.data(), static_cast<int32_t>(std::min<size_t>(bytes.size(), kMaxSize)));
}

void ByteArray::AddRange(std::span<const uint8_t> bytes, int32_t offset, int32_t length) {
    if (offset < 0 || length < 0 || static_cast<uint64_t>(offset) + static_cast<uint64_t>(length) > bytes.size()) {
        Log::WriteError("ByteArray AddRange outside the source: offset " + std::to_string(offset) + " length " +
                        std::to_string(length) + " of " + std::to_string(bytes.size()));
        return;
    }
    AddRange(bytes.data() + offset, length);
}

void ByteArray::AddRange(const void* data, int32_t length) {
    // Zero length is settled before the null test because an empty span may carry a null pointer,
    // which is no error.
    if (length == 0) return;
    if (data == nullptr) {
        Log::WriteError("ByteArray AddRange from no memory");
        return;
    }
    if (!EnsureRoomForRange(length)) return;
    std::memcpy(arr->data() + count, data, static_cast<size_t>(length));
    count += length;
}

void ByteArray::AddBytes(uint8_t value, int32_t amount) {
    if (amount == 0) return;
    if (!EnsureRoomForRange(amount)) return;
    std::memset(arr->data() + count, value, static_cast<size_t>(amount));
    count += amount;
}

void ByteArray::expand(int32_t size) {
    if (size < count) {
        Log::WriteError("ByteArray expand to " + std::to_string(size) + " below count " + std::to_string(count));
        return;
    }
    // Sizes from `count` up are accepted, so this can also shrink the buffer: with 3 bytes written
    // of 16, expand(8) leaves 8.
    GrowTo(size);
}

void ByteArray::reserve(int32_t size) {
    arrOrig = NewBuffer(size);
    arr = arrOrig;
    count = 0;
}

void ByteArray::Clear() {
    count = 0;
    arr = arrOrig;
}

std::shared_ptr<ByteArray::Buffer> ByteArray::ToArray(bool forceDeepCopy) const {
    // The shared buffer stays live: later writes into it show through the returned pointer, so a
    // caller that goes on writing needs forceDeepCopy.
    if (!forceDeepCopy && count == capacity()) return arr;
    return std::make_shared<Buffer>(arr->begin(), arr->begin() + count);
}

void ByteArray::DataAdded(int32_t n) {
    if (n < 0 || static_cast<int64_t>(count) + n > capacity()) {
        Log::WriteError("ByteArray DataAdded " + std::to_string(n) + " beyond the buffer (count " +
                        std::to_string(count) + " of " + std::to_string(capacity()) + ")");
        return;
    }
    count += n;
}

}  // namespace Network
