// The byte codec that every binary format reads with. Input: a count byte, that many script bytes
// (pairs of operation and size) and the bytes to read. What is read is written again and must read
// back the same.
#include <bit>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"

namespace {

using Value = std::variant<int64_t, uint64_t, std::string, std::vector<uint8_t>>;

// One read that succeeded, with the size it was asked for. The write pass and the second read
// replay these in order.
struct Step {
  uint8_t op;
  int32_t size;
  Value value;
};

// Operations 0 to 6 ignore size; only strings and byte arrays use it. Floats and doubles are held
// as their bits, so that a NaN compares equal to itself when the values are compared later.
Value ReadOne(Network::ByteData& r, uint8_t op, int32_t size) {
  switch (op) {
    case 0: return static_cast<int64_t>(r.readInt8());
    case 1: return static_cast<int64_t>(r.readInt16());
    case 2: return static_cast<int64_t>(r.readInt32());
    case 3: return r.readInt64();
    case 4: return static_cast<uint64_t>(std::bit_cast<uint32_t>(r.readFloat()));
    case 5: return std::bit_cast<uint64_t>(r.readDouble());
    case 6: return r.readVarInt64();
    case 7: return r.readString(size);
    default: return r.readByteArray(size);
  }
}

// The mirror of ReadOne: each operation must take out the alternative that ReadOne stored for it,
// or std::get throws std::bad_variant_access.
void WriteOne(Network::ByteData& w, const Step& s) {
  switch (s.op) {
    case 0: w.writeInt8(static_cast<int8_t>(std::get<int64_t>(s.value))); break;
    case 1: w.writeInt16(static_cast<int16_t>(std::get<int64_t>(s.value))); break;
    case 2: w.writeInt32(static_cast<int32_t>(std::get<int64_t>(s.value))); break;
    case 3: w.writeInt64(std::get<int64_t>(s.value)); break;
    case 4: w.writeFloat(std::bit_cast<float>(static_cast<uint32_t>(std::get<uint64_t>(s.value)))); break;
    case 5: w.writeDouble(std::bit_cast<double>(std::get<uint64_t>(s.value))); break;
    case 6: w.writeVarInt64(std::get<int64_t>(s.value)); break;
    case 7: w.writeString(std::get<std::string>(s.value)); break;
    default: w.writeByteArray(std::get<std::vector<uint8_t>>(s.value)); break;
  }
}

// Zero, or an empty text or array, which is what a read must answer while the reader is invalid.
// Floats count by their bits, so -0.0 is not empty.
bool IsEmpty(const Value& v) {
  if (const auto* i = std::get_if<int64_t>(&v)) return *i == 0;
  if (const auto* u = std::get_if<uint64_t>(&v)) return *u == 0;
  if (const auto* s = std::get_if<std::string>(&v)) return s->empty();
  return std::get<std::vector<uint8_t>>(v).empty();
}

}  // namespace

TIBBO_FUZZ_TARGET(bytedata) {
  tibbo::fuzz::QuietLogs();
  if (size == 0) return;
  // The count is capped at the bytes left and rounded down to even, so that no operation lacks its
  // size. With size 10 and a count of 7, min(7, 9) gives 7, then 6: three steps and a payload of 3
  // bytes.
  const size_t scriptSize = std::min<size_t>(data[0], size - 1) & ~size_t{1};
  const uint8_t* script = data + 1;
  std::span<const uint8_t> payload(data + 1 + scriptSize, size - 1 - scriptSize);

  Network::ByteData r;
  r.SetReadData(payload);
  std::vector<Step> steps;
  for (size_t i = 0; i + 1 < scriptSize; i += 2) {
    const uint8_t op = script[i] % 9;
    // Sizes up to 250 bytes, and a few that no reader may accept.
    const int32_t size = script[i + 1] <= 250 ? script[i + 1] : script[i + 1] == 251 ? -1 : INT32_MAX - script[i + 1];
    const bool wasValid = r.valid;
    const int32_t before = r.pos;
    Value v = ReadOne(r, op, size);
    FUZZ_CHECK(r.pos >= 0 && r.pos <= r.len);
    if (!r.valid) FUZZ_CHECK(IsEmpty(v));
    // A failed read must not move the position; only the variable-length read is allowed to.
    if (!r.valid && op != 6) FUZZ_CHECK(r.pos == before);
    if (wasValid && r.valid) steps.push_back({op, size, std::move(v)});
  }
  if (!r.valid) return;

  // Everything read writes back to bytes that read as the same values.
  Network::ByteData w;
  w.m_data = std::make_shared<Network::ByteArray>(16);
  for (const Step& s : steps) WriteOne(w, s);
  std::shared_ptr<Network::ByteArray::Buffer> written = w.m_data->ToArray(true);
  Network::ByteData again;
  again.SetReadData(std::span<const uint8_t>(written->data(), written->size()));
  for (const Step& s : steps) {
    int32_t size = s.size;
    // The written text may take another number of bytes than the first read asked for, so the size
    // comes from the decoded text.
    if (s.op == 7) size = Network::ByteData::Utf16ByteCount(std::get<std::string>(s.value));
    if (s.op == 8) size = static_cast<int32_t>(std::get<std::vector<uint8_t>>(s.value).size());
    Value back = ReadOne(again, s.op, size);
    FUZZ_CHECK(again.valid);
    FUZZ_CHECK(back == s.value);
  }
  // Bytes left over would mean that some write produced more than its read takes.
  FUZZ_CHECK(again.pos == again.len);
}
