// A full save's worth of values (495 ints, 6 longs) through the byte codec as variable-length integers,
// written into a reused buffer and read back.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "net/codec/ByteArray.h"
#include "net/codec/ByteData.h"

namespace {

// The reader loops over these same counts, because the encoded stream is written without a length
// or a separator.
constexpr int kInts = 495;
constexpr int kLongs = 6;

struct SaveValues {
    std::vector<int32_t> ints;
    std::vector<int64_t> longs;
};

// Mostly small counters and levels, some flag words and timestamps, a few negatives.
SaveValues MakeValues() {
    // The fixed seed gives the write and read benchmarks the same values.
    std::mt19937 random(11);
    SaveValues v;
    for (int i = 0; i < kInts; ++i) {
        // The five kinds take turns, so 495 ints hold 99 of each.
        switch (i % 5) {
            case 0: v.ints.push_back(static_cast<int32_t>(random() % 10)); break;
            case 1: v.ints.push_back(static_cast<int32_t>(random() % 5000)); break;
            case 2: v.ints.push_back(static_cast<int32_t>(random())); break;  // flag words, packed values
            // The largest result is 1,709,999,999, which still fits in an int32_t.
            case 3: v.ints.push_back(1700000000 + static_cast<int32_t>(random() % 10000000)); break;
            // The cast comes before the minus because the generator's result is unsigned. The
            // range is 0 down to -99.
            default: v.ints.push_back(-static_cast<int32_t>(random() % 100)); break;
        }
    }
    for (int i = 0; i < kLongs; ++i) v.longs.push_back(static_cast<int64_t>((uint64_t{random()} << 32) | random()));
    return v;
}

void WriteSave(Network::ByteData& writer, const SaveValues& v) {
    // Without this, each save would be appended to the last and the buffer would grow with every
    // iteration.
    writer.m_data->Clear();
    for (int32_t value : v.ints) writer.writeVarInt32(value);
    for (int64_t value : v.longs) writer.writeVarInt64(value);
}

void BM_WriteSaveValues(benchmark::State& state) {
    const SaveValues values = MakeValues();
    Network::ByteData writer;
    writer.m_data = std::make_shared<Network::ByteArray>(4096);
    for (auto _ : state) {
        WriteSave(writer, values);
        benchmark::DoNotOptimize(writer.m_data->data());
    }
    // Counts encoded bytes, not the 2,028 that 495 ints and 6 longs take in memory. The count
    // covers one save, as each write starts by clearing.
    state.SetBytesProcessed(state.iterations() * writer.m_data->count);
}
BENCHMARK(BM_WriteSaveValues);

void BM_ReadSaveValues(benchmark::State& state) {
    const SaveValues values = MakeValues();
    Network::ByteData writer;
    writer.m_data = std::make_shared<Network::ByteArray>(4096);
    WriteSave(writer, values);
    const auto bytes = writer.m_data->ToArray(true);
    Network::ByteData reader;
    for (auto _ : state) {
        // Set again on each pass so that reading restarts at the first byte.
        reader.SetReadData(*bytes);
        int64_t sum = 0;
        // Ints first, then longs, in the order WriteSave put them.
        for (int i = 0; i < kInts; ++i) sum += reader.readVarInt32();
        for (int i = 0; i < kLongs; ++i) sum += reader.readVarInt64();
        if (!reader.valid) state.SkipWithError("short read");
        benchmark::DoNotOptimize(sum);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(bytes->size()));
}
BENCHMARK(BM_ReadSaveValues);

}  // namespace
