#pragma once
// A stored save row that the game refused at boot (its hash did not match, its blob version or
// generation is one the game does not read, its blob is missing or unreadable) is kept in a file of its
// own before anything replaces the row, so that the player's progress can still be recovered:
// "<data folder>/refused-saves/save-<account id>-<generation>.bin".
//
// The file holds the row exactly as it was read, all numbers big-endian:
//
//   8 bytes   "TIBBORSV"
//   int32     layout of this file (1)
//   int64     account id
//   int32     blob version
//   int32     timestamp
//   int32     generation count
//   int32     hash length in bytes, -1 for NULL; then the hash
//   int32     blob length in bytes, -1 for NULL; then the blob
//
// The file is written under a temporary name, flushed to the disk and then renamed, so a copy either
// exists whole or not at all. A file of that name that holds another row is never overwritten: the copy
// then takes the next free name "save-<account id>-<generation>-<n>.bin".
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::UserDataHandling {

struct RefusedSave {
    int64_t accountId = 0;
    int32_t version = 0;
    int32_t timestamp = 0;
    int32_t generationCount = 0;
    std::vector<uint8_t> hash;
    std::vector<uint8_t> rawData;
    bool hashNull = false;
    bool rawDataNull = false;

    bool operator==(const RefusedSave&) const = default;
};

class RefusedSaveCopy {
public:
    static constexpr char kFolder[] = "refused-saves";
    static constexpr int32_t kLayout = 1;

    static std::vector<uint8_t> Encode(const RefusedSave& save);
    // Nothing when the bytes are not a whole copy of this layout.
    static std::optional<RefusedSave> Decode(const std::vector<uint8_t>& bytes);

    // Writes the copy into <dataFolder>/refused-saves and answers its path; nothing (logged) when it
    // could not be written and flushed.
    static std::optional<std::string> Write(const std::string& dataFolder, const RefusedSave& save);
};

}  // namespace Brisko::UserDataHandling
