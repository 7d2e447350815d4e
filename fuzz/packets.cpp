// Server packets: an id (two bytes) and a frame body (the rest) through the packet builder. A packet
// that reads as valid writes a frame that reads back to the same fields (the second write equals the
// first).
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "QuietPacketHandler.h"
#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"
#include "net/protocol/Packets.h"

namespace {

std::vector<uint8_t> Write(Network::Packet& packet) {
  Network::ByteData w;
  w.m_data = std::make_shared<Network::ByteArray>(64);
  if (!packet.write(w)) return {};
  return *w.m_data->ToArray(true);
}

}  // namespace

TIBBO_FUZZ_TARGET(packets) {
  tibbo::fuzz::QuietLogs();
  if (size < 2) return;
  auto& handler = tibbo::fuzz::QuietPacketHandler::Shared();
  const auto id = static_cast<int16_t>((data[0] << 8) | data[1]);
  const size_t bodySize = std::min<size_t>(size - 2, 1 << 20);
  std::vector<uint8_t> frame(6 + bodySize);
  const auto length = static_cast<int32_t>(frame.size());
  frame[0] = static_cast<uint8_t>(length >> 24);
  frame[1] = static_cast<uint8_t>(length >> 16);
  frame[2] = static_cast<uint8_t>(length >> 8);
  frame[3] = static_cast<uint8_t>(length);
  frame[4] = data[0];
  frame[5] = data[1];
  std::copy(data + 2, data + 2 + bodySize, frame.begin() + 6);

  std::unique_ptr<Network::Packet> packet = handler.buildPacket(frame.data(), length, length, id, 0);
  if (packet == nullptr) return;
  FUZZ_CHECK(packet->m_len >= 0 && packet->m_len <= length);
  if (!packet->m_valid) return;
  FUZZ_CHECK(packet->m_len == length);

  const std::vector<uint8_t> first = Write(*packet);
  if (first.empty()) return;  // a decoded text too long to write again is refused, not truncated
  FUZZ_CHECK(static_cast<int32_t>(first.size()) == packet->m_len);
  std::unique_ptr<Network::Packet> again =
      handler.buildPacket(first.data(), static_cast<int32_t>(first.size()), static_cast<int32_t>(first.size()), id, 0);
  FUZZ_CHECK(again != nullptr && again->m_valid);
  FUZZ_CHECK(Write(*again) == first);
}
