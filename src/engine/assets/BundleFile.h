#pragma once
// The bundle file format (our own), and its reader and writer.
//
//   header   8 bytes magic "TIBBNDL\x1a", u32 version (1), u32 flags (bit 0: the bundle holds scenes),
//            u32 entry count, u32 index size in bytes
//   index    per entry: u16 path length, the path (UTF-8, as authored), u64 payload offset (from the start
//            of the payload area), u64 payload size
//   payloads the entries' bytes, one after the other
//   trailer  16 bytes: MD5 of everything before it. It is the bundle's content hash (the manifest lists
//            it) and the check that finds a damaged file.
// All numbers little-endian. Look-ups go through the lower-cased path, so they ignore case; two entries
// whose paths differ only in case cannot be written.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/Hash128.h"

namespace engine {

class BundleFile {
 public:
  static constexpr char kMagic[8] = {'T', 'I', 'B', 'B', 'N', 'D', 'L', '\x1a'};
  static constexpr uint32_t kVersion = 1;
  static constexpr uint32_t kFlagScenes = 1;

  struct Entry {
    std::string path;  // as authored
    std::string key;   // lower-cased path
    uint64_t offset = 0;
    uint64_t size = 0;
  };

  // Reads and checks the file. nullptr, with the reason in `error`, when it is missing, unreadable, not a
  // bundle, of another version, or damaged (sizes and counts that do not fit in the bytes it holds are
  // refused before anything is reserved for them). Never throws.
  static std::shared_ptr<const BundleFile> Open(const std::string& filePath, std::string* error);
  // The same over bytes already read; `name` is what name() answers.
  static std::shared_ptr<const BundleFile> FromBytes(std::string bytes, std::string_view name, std::string* error);
  // The content hash stored in a bundle file's trailer, without reading the rest. False when the file is
  // missing or too short.
  static bool ReadStoredHash(const std::string& filePath, Hash128& out);

  // The file name the bundle was opened from ("bundleresources").
  const std::string& name() const { return name_; }
  bool holdsScenes() const { return (flags_ & kFlagScenes) != 0; }
  const Hash128& hash() const { return hash_; }

  size_t entryCount() const { return entries_.size(); }
  const Entry& entry(size_t index) const { return entries_[index]; }
  // Index of the entry at `path` (any case), or -1.
  int32_t find(std::string_view path) const;
  std::string_view payload(size_t index) const;

 private:
  BundleFile() = default;
  static std::shared_ptr<const BundleFile> OpenFile(const std::string& filePath, std::string* error);
  static std::shared_ptr<const BundleFile> Parse(std::string bytes, std::string_view name, std::string* error);
  std::string name_;
  std::string bytes_;
  std::vector<Entry> entries_;
  std::unordered_map<std::string, size_t> byKey_;
  uint64_t payloadStart_ = 0;
  uint32_t flags_ = 0;
  Hash128 hash_;
};

class BundleWriter {
 public:
  explicit BundleWriter(bool holdsScenes = false) : holdsScenes_(holdsScenes) {}

  // Adds an entry. False (with the reason) for an empty path, a path longer than 65535 bytes, or one that
  // another entry already has in any case.
  bool add(std::string_view path, std::string bytes, std::string* error = nullptr);
  size_t entryCount() const { return entries_.size(); }

  // The whole file.
  std::string build() const;
  // Writes the file (through a temporary file renamed into place). False with the reason on failure.
  bool write(const std::string& filePath, std::string* error = nullptr) const;

 private:
  struct Pending {
    std::string path;
    std::string bytes;
  };
  std::vector<Pending> entries_;
  std::unordered_map<std::string, size_t> keys_;
  bool holdsScenes_;
};

}  // namespace engine
