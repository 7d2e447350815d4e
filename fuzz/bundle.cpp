// Bundle files: the header, the index and its entries. The trailer hash is put right before reading, so
// that mutated inputs get past the damage check to the parts behind it.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/Hash128.h"

TIBBO_FUZZ_TARGET(bundle) {
  tibbo::fuzz::QuietLogs();
  std::string bytes(tibbo::fuzz::AsText(data, size));
  if (bytes.size() >= 16) {
    engine::Hash128 hash = engine::Hash128::Compute(bytes.data(), bytes.size() - 16);
    bytes.replace(bytes.size() - 16, 16, reinterpret_cast<const char*>(hash.bytes), 16);
  }
  const size_t total = bytes.size();
  std::string error;
  auto file = engine::BundleFile::FromBytes(std::move(bytes), "bundleresources", &error);
  if (!file) {
    FUZZ_CHECK(!error.empty());
    return;
  }
  for (size_t i = 0; i < file->entryCount(); ++i) {
    const engine::BundleFile::Entry& entry = file->entry(i);
    FUZZ_CHECK(file->find(entry.path) == static_cast<int32_t>(i));
    std::string_view payload = file->payload(i);
    FUZZ_CHECK(payload.size() == entry.size && payload.size() <= total);
  }
}
