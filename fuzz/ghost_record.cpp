// The ghost-run reader. Input: a flag byte (bit 0: a local playback test), then the record. A valid
// reader ends at the data's end with its events in order and their payloads before the CRC, the last a
// knockout unless flagged; an invalid one keeps no events; every typed read answers safely; a one-knockout
// record recorded again gives the same bytes.
#include <memory>
#include <vector>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "ghosts/record/GhostDataReader.h"
#include "ghosts/record/GhostDataRecorder.h"

using namespace Brisko::GhostData;

TIBBO_FUZZ_TARGET(ghost_record) {
  tibbo::fuzz::QuietLogs();
  if (size == 0) return;
  const bool localTest = (data[0] & 1) != 0;
  auto bytes = std::make_shared<const std::vector<uint8_t>>(data + 1, data + size);
  const int32_t length = static_cast<int32_t>(bytes->size());
  GhostDataReader reader(bytes, localTest);
  const int32_t n = reader.EventCount();

  if (!reader.IsValid()) {
    FUZZ_CHECK(n == 0);
  } else if (n > 0) {
    FUZZ_CHECK(reader.ByteDataPos() == length);
    int32_t previous = 0;
    for (int32_t i = 0; i < n; ++i) {
      const GhostDataReader::PackedEvent& e = reader.events()[i];
      FUZZ_CHECK(IsRecordedType(static_cast<int32_t>(e.eventType)));
      FUZZ_CHECK(e.offset > previous);
      FUZZ_CHECK(e.offset + EventDataLength(e.eventType) <= length - 4);
      previous = e.offset + EventDataLength(e.eventType);
    }
    FUZZ_CHECK(previous == length - 4);
    if (!localTest) FUZZ_CHECK(reader.events().back().eventType == EventType::Knockout_Pos3_AnimId_Vel3);
  }
  for (int32_t i = -1; i <= n; ++i) {
    const bool inside = i >= 0 && i < n;
    const float f = reader.ReadFloat(i);
    const KnockoutData k = reader.ReadKnockoutData(i);
    reader.ReadRampData(i);
    reader.ReadModifiedJump(i);
    reader.ReadVector3(i);
    reader.ReadVector2(i);
    reader.ReadInt32(i);
    reader.ReadInt16(i);
    reader.ReadInt8(i);
    if (!inside) FUZZ_CHECK(f == 0.0f && k.animationId == 0 && k.position.x == 0.0f);
  }

  // A version 2 run of one knockout with metadata version 1, recorded again at cycle 0.
  if (reader.IsValid() && n == 1 && reader.ghostDataVersion() == 2 && reader.metaData.multiplayerVersion == 1 &&
      reader.events()[0].eventType == EventType::Knockout_Pos3_AnimId_Vel3 &&
      (*bytes)[12] == 0 && (*bytes)[13] == 0 && (*bytes)[14] == 0) {
    // (The character id is held as one byte, so only a record whose id fits one can come out the same.)
    GhostDataRecorder again(reader.metaData, 0);
    again.Knockout_Pos3_AnimId_Vel3(reader.events()[0].timestampMicros, reader.ReadKnockoutData(0));
    const std::vector<uint8_t> written = again.Serialize();
    // Byte for byte, so floats compare as their bits (NaNs included).
    FUZZ_CHECK(written == *bytes);
  }
}
