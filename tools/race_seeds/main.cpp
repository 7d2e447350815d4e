// Writes the seed runs of the race asset: one synthetic run per qualifier, used arena and start spot
// 0-99, so that every opponent of a race finds a stored run. Each is a run of 20 to 60 events drawn from
// a fixed seed by the recorder's synthetic-run builder, with its arena and qualifier ids, a fixed time
// stamp and run ids -1, -2, ... (seed runs). The asset's other fields are kept; its seedGhostDatas list
// is replaced. Run by hand after a change of the qualifiers or the record format:
//   build/tools/race_seeds content/bundleresources/XFiles/Multiplayer.asset
#include <cstdio>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/random/Random.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"
#include "platform/Crypto.h"

namespace {

constexpr int32_t kSeed = 68;
constexpr int32_t kTimestamp = 1'767'225'600;  // 2026-01-01 00:00 UTC
constexpr int32_t kSpots = 100;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: race_seeds <Multiplayer.asset>\n");
        return 2;
    }
    const std::string path = argv[1];
    std::ifstream in(path);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read\n", path.c_str());
        return 1;
    }
    nlohmann::ordered_json asset = nlohmann::ordered_json::parse(in, nullptr, false);
    in.close();
    if (asset.is_discarded() || !asset.contains("Qualifiers")) {
        std::fprintf(stderr, "%s: not a race asset\n", path.c_str());
        return 1;
    }
    engine::Random::InitState(kSeed);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    int64_t runId = -1;
    const nlohmann::ordered_json& qualifiers = asset["Qualifiers"];
    for (size_t q = 0; q < qualifiers.size(); ++q) {
        const nlohmann::ordered_json& arenas = qualifiers[q]["arenas"];
        for (size_t a = 0; a < arenas.size(); ++a) {
            if (!arenas[a].value("Used", false)) continue;
            for (int32_t spot = 0; spot < kSpots; ++spot) {
                std::vector<Brisko::GhostData::EventType> events;
                std::shared_ptr<Brisko::GhostData::GhostDataRecorder> recorder =
                    Brisko::GhostData::GhostDataRecorder::CreateRandom(20, 61, events, spot, 0);
                if (!recorder) {
                    std::fprintf(stderr, "no run for qualifier %zu arena %zu spot %d\n", q + 1, a + 1, spot);
                    return 1;
                }
                Brisko::GhostData::MetaData& meta = recorder->metaData;
                meta.qualifierId = static_cast<uint8_t>(q + 1);
                meta.multiplayerArenaId = static_cast<int16_t>(a + 1);
                meta.timestamp = kTimestamp;
                meta.runId = runId;
                const std::vector<uint8_t> record = recorder->Serialize();
                const Brisko::GhostData::GhostDataReader check(record, false);
                if (!check.IsValid()) {
                    std::fprintf(stderr, "invalid run for qualifier %zu arena %zu spot %d\n", q + 1, a + 1, spot);
                    return 1;
                }
                nlohmann::ordered_json row;
                row["multiplayerVersion"] = meta.multiplayerVersion;
                row["arenaId"] = meta.multiplayerArenaId;
                row["qualifierId"] = meta.qualifierId;
                row["spot"] = meta.spot;
                row["timestamp"] = meta.timestamp;
                row["score"] = meta.score;
                row["distance"] = meta.runLength;
                row["characterId"] = static_cast<int32_t>(meta.characterId);
                row["runId"] = meta.runId;
                row["rawData"] = platform::Crypto::Base64Encode(record);
                rows.push_back(std::move(row));
                --runId;
            }
        }
    }
    asset["seedGhostDatas"] = std::move(rows);
    std::ofstream out(path, std::ios::trunc);
    out << asset.dump(1) << "\n";
    std::printf("%s: %zu seed runs\n", path.c_str(), asset["seedGhostDatas"].size());
    return out.good() ? 0 : 1;
}
