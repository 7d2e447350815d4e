// A 2,000-event ghost run: reading it (every check, payloads left for later) against zlib's CRC-32 over
// its bytes, and recording and serializing it against the same bytes written with the byte codec.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "BaselineRatios.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"

namespace {

using namespace Brisko::GhostData;

// Times two pairs of benchmarks around one fixed run. TheRecord builds the serialized bytes before
// the timed loops of the reading and checksum benchmarks, while the two writing benchmarks redo
// all their work in each iteration, one through Record and one through WritePlain. The event
// switches in those two functions must stay in step, or the writing pair compares different data.
constexpr int kEvents = 2000;

// The run: lane changes, jumps and landings, syncs and ramps, ending on a knockout.
void Record(GhostDataRecorder& r) {
    // The loop gives 1,999 events and the knockout makes it kEvents. For i = 7, 7 % 6 = 1 records
    // a jump at t = 350,000 with position 7.
    for (int i = 0; i < kEvents - 1; ++i) {
        const int32_t t = i * 50'000;
        const float f = static_cast<float>(i);
        switch (i % 6) {
            case 0: r.MoveLeft_PosX(t, f); break;
            case 1: r.Jump_PosY(t, f); break;
            case 2: r.Land_PosY(t, f); break;
            case 3: r.SyncPosition_Pos3(t, {f, f, f}); break;
            case 4: r.BeginRamp_RampData(t, {f, f, f, 0.5f}); break;
            default: r.Quickland(t); break;
        }
    }
    // Its time, 100,000,000, lies after the loop's last, 1,998 * 50,000 = 99,900,000, and still
    // fits an int32_t.
    r.Knockout_Pos3_AnimId_Vel3(kEvents * 50'000, {});
}

// The same bytes through the codec alone: header, reserved block, events, CRC placeholder.
void WritePlain(Network::ByteData& w) {
    w.writeInt8(2);
    w.writeInt32(kEvents);
    for (int i = 0; i < MetaData::DataLengthLatest; ++i) w.writeInt8(0);
    // Each case mirrors the same case in Record: a type code, the time, then the floats, with none
    // in the default case.
    for (int i = 0; i < kEvents - 1; ++i) {
        const int32_t t = i * 50'000;
        const float f = static_cast<float>(i);
        switch (i % 6) {
            case 0: w.writeInt8(2), w.writeInt32(t), w.writeFloat(f); break;
            case 1: w.writeInt8(6), w.writeInt32(t), w.writeFloat(f); break;
            case 2: w.writeInt8(13), w.writeInt32(t), w.writeFloat(f); break;
            case 3: w.writeInt8(11), w.writeInt32(t), w.writeFloat(f), w.writeFloat(f), w.writeFloat(f); break;
            case 4: w.writeInt8(14), w.writeInt32(t), w.writeFloat(f), w.writeFloat(f), w.writeFloat(f), w.writeFloat(0.5f); break;
            default: w.writeInt8(18), w.writeInt32(t); break;
        }
    }
    w.writeInt8(12);
    w.writeInt32(kEvents * 50'000);
    // Pos3 and Vel3 take six floats and AnimId the byte after them. All are zero, like the {}
    // passed in Record, so their order does not show in the bytes.
    for (int i = 0; i < 6; ++i) w.writeFloat(0.0f);
    w.writeInt8(0);
    w.writeInt32(0);
}

std::shared_ptr<const std::vector<uint8_t>> TheRecord() {
    GhostDataRecorder r(MetaData{}, 0);
    Record(r);
    return std::make_shared<const std::vector<uint8_t>>(r.Serialize());
}

void BM_ReadRecord(benchmark::State& state) {
    const auto bytes = TheRecord();
    for (auto _ : state) {
        GhostDataReader reader(bytes, false);
        if (!reader.IsValid()) state.SkipWithError("invalid record");
        benchmark::DoNotOptimize(reader.EventCount());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes->size()));
}
BENCHMARK(BM_ReadRecord);

void BM_Crc32OfRecord(benchmark::State& state) {
    const auto bytes = TheRecord();
    for (auto _ : state) {
        uLong crc = crc32(0L, bytes->data(), static_cast<uInt>(bytes->size()));
        benchmark::DoNotOptimize(crc);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes->size()));
}
BENCHMARK(BM_Crc32OfRecord);

void BM_RecordAndSerialize(benchmark::State& state) {
    for (auto _ : state) {
        GhostDataRecorder r(MetaData{}, 0);
        Record(r);
        std::vector<uint8_t> out = r.Serialize();
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_RecordAndSerialize);

void BM_WriteWithByteData(benchmark::State& state) {
    for (auto _ : state) {
        Network::ByteData w;
        // The buffer has to be attached before WritePlain runs, since ToArray below takes the
        // result from it.
        w.m_data = std::make_shared<Network::ByteArray>(1000);
        WritePlain(w);
        std::shared_ptr<Network::ByteArray::Buffer> out = w.m_data->ToArray(true);
        benchmark::DoNotOptimize(out->data());
    }
}
BENCHMARK(BM_WriteWithByteData);

}  // namespace

int main(int argc, char** argv) {
    // The pairs are found by name, so these strings must match the functions registered with
    // BENCHMARK.
    return bench::RunWithRatios(argc, argv,
                                {{"read 2,000 events / crc32 of the bytes", "BM_ReadRecord", "BM_Crc32OfRecord"},
                                 {"record + serialize / same bytes by ByteData", "BM_RecordAndSerialize", "BM_WriteWithByteData"}});
}
