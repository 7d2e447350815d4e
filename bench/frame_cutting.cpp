// 10,000 pong frames in one receive buffer: cut, built into packets and handed over to the main thread's
// list (and dropped there by the next frame), against a plain loop that reads the same frames' fields
// with the byte codec.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "../fuzz/QuietPacketHandler.h"
#include "BaselineRatios.h"
#include "core/MainBase.h"
#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"
#include "net/protocol/NetworkPacketHandler.h"
#include "net/protocol/Packets.h"
#include "net/transport/ThreadedConnection.h"

namespace {

constexpr int kFrames = 10000;


std::vector<uint8_t> PongFrames() {
    Network::ByteData w;
    w.m_data = std::make_shared<Network::ByteArray>(kFrames * 22);
    for (int i = 0; i < kFrames; ++i) {
        Network::PacketPong pong(Network::ToInt(Network::PacketID::Pong));
        pong.ticks = 1 + i;  // commands: no round trip is measured
        pong.ticksServer = 1000 + i;
        pong.write(w);
    }
    return *w.m_data->ToArray(true);
}

void BM_CutBuildHandOver(benchmark::State& state) {
    const std::vector<uint8_t> frames = PongFrames();
    tibbo::fuzz::QuietPacketHandler handler;
    handler.init();
    Network::ThreadedConnection connection("127.0.0.1", 9051, true, 0);
    std::vector<uint8_t> buffer(Network::ThreadedConnection::initialBufferCapacity);
    Brisko::Base::MainBase::unscaledDeltaTime = 0.0f;
    for (auto _ : state) {
        std::memcpy(buffer.data(), frames.data(), frames.size());
        int32_t count = static_cast<int32_t>(frames.size());
        int32_t capacity = static_cast<int32_t>(buffer.size());
        // Up to 1,000 frames a call, as the receive thread cuts them.
        while (count > 0) Network::ThreadedConnection::readPackets(connection, count, buffer, capacity);
        if (handler.pendingPackets() != kFrames) state.SkipWithError("frames lost");
        handler._update();  // not encrypted: the main thread drops them
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_CutBuildHandOver)->Unit(benchmark::kMicrosecond);

void BM_PlainFieldReads(benchmark::State& state) {
    const std::vector<uint8_t> frames = PongFrames();
    std::vector<uint8_t> buffer(Network::ThreadedConnection::initialBufferCapacity);
    Network::ByteData r;
    for (auto _ : state) {
        std::memcpy(buffer.data(), frames.data(), frames.size());
        r.SetReadData(std::span<const uint8_t>(buffer.data(), frames.size()));
        int64_t sum = 0;
        while (r.pos < r.len) {
            const int32_t length = r.readInt32();
            sum += r.readInt16();
            sum += r.readInt64();
            sum += r.readInt64();
            sum += length;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
}
BENCHMARK(BM_PlainFieldReads)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return bench::RunWithRatios(argc, argv, {{"10,000 pongs: cut, built, handed over / plain reads", "BM_CutBuildHandOver",
                                              "BM_PlainFieldReads"}});
}
