// The receive side's byte stream: the input arrives in pieces (each piece's first byte gives its size)
// and goes through the frame cutter and, for large packets, the join, as the receive thread runs them.
// Nothing is read outside the buffers (the sanitizers watch), the buffer stays within its bound and one
// call hands over at most 1,000 frames of its own buffer.
#include <algorithm>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "QuietPacketHandler.h"
#include "net/transport/ThreadedConnection.h"

TIBBO_FUZZ_TARGET(frame_stream) {
  tibbo::fuzz::QuietLogs();
  using Network::ThreadedConnection;
  auto& handler = tibbo::fuzz::QuietPacketHandler::Shared();
  ThreadedConnection connection("127.0.0.1", 9051, true, 0);
  connection.state = ThreadedConnection::State::Encrypted;
  std::vector<uint8_t> buffer(ThreadedConnection::initialBufferCapacity);
  int32_t capacity = ThreadedConnection::initialBufferCapacity;
  int32_t count = 0;
  size_t at = 0;
  while (at < size && connection.getState() == ThreadedConnection::State::Encrypted) {
    const size_t piece = std::min<size_t>(1 + data[at] * 8, size - at - 1);
    ++at;
    const size_t room = static_cast<size_t>(capacity - count);
    const size_t n = std::min(piece, room);
    std::copy(data + at, data + at + n, buffer.begin() + count);
    at += piece;
    count += static_cast<int32_t>(n);
    if (count < 6) continue;
    const int64_t before = handler.handedOver;
    ThreadedConnection::readPackets(connection, count, buffer, capacity);
    FUZZ_CHECK(count >= 0 && count <= capacity);
    FUZZ_CHECK(capacity <= ThreadedConnection::maxBufferLen - 1);
    FUZZ_CHECK(static_cast<int32_t>(buffer.size()) == capacity);
    // Joined large transfers cut their own buffers (1,000 frames each, four deep at most).
    FUZZ_CHECK(handler.handedOver - before <= 1000 + 4 * 1000 * 1000);
    handler.Drain();
  }
  handler.m_largePacketData.reset();
  handler.Drain();
}
