/*
 * Reads a bundle file whole into memory, checks it and answers look-ups in it, and writes such
 * files. Both ways in, from disk and from bytes, end in Parse, which tests size, magic and
 * checksum before it uses a number from the header, then walks the index and turns its paths into
 * keys. A parsed bundle keeps the file's bytes, and payload() hands out views into them. The
 * writer gathers entries with add() and lays them out in build(), in the same order of fields that
 * Parse reads; write() puts that result on disk.
 */
#include "engine/assets/BundleFile.h"

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "engine/assets/AssetPath.h"

namespace engine {

namespace {

// Magic (8 bytes), then version, flags, entry count and index size at 4 bytes each: 24 bytes.
constexpr size_t kHeaderSize = 8 + 4 * 4;
constexpr size_t kTrailerSize = 16;
// An index entry without its path: u16 path length, u64 offset, u64 size.
constexpr size_t kEntryFixedSize = 2 + 8 + 8;

// The put functions shift the value out byte by byte, low byte first, so the output does not
// depend on the byte order of the host.
void putU16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void putU32(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}
void putU64(std::string& out, uint64_t v) {
  for (int i = 0; i < 8; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

// Reads little-endian numbers from a byte range; any read past the end sets `bad`.
struct Cursor {
  const unsigned char* p;
  size_t left;
  bool bad = false;

  uint64_t get(int width) {
    // A short read also empties the range, so later reads of one byte or more fail as well and
    // `bad` stays set. A caller can therefore do several reads in a row and test `bad` once
    // afterwards.
    if (left < static_cast<size_t>(width)) {
      bad = true;
      left = 0;
      return 0;
    }
    uint64_t v = 0;
    for (int i = 0; i < width; ++i) v |= static_cast<uint64_t>(p[i]) << (8 * i);
    p += width;
    left -= static_cast<size_t>(width);
    return v;
  }
  // The view points into the source bytes and copies nothing; it is valid as long as they are.
  std::string_view bytes(size_t n) {
    if (left < n) {
      bad = true;
      left = 0;
      return {};
    }
    std::string_view s(reinterpret_cast<const char*>(p), n);
    p += n;
    left -= n;
    return s;
  }
};

void setError(std::string* error, std::string text) {
  if (error) *error = std::move(text);
}

}  // namespace

// Turns an exception from reading or parsing, a failed allocation for instance, into an error text
// and nullptr.
std::shared_ptr<const BundleFile> BundleFile::Open(const std::string& filePath, std::string* error) {
  try {
    return OpenFile(filePath, error);
  } catch (const std::exception& e) {
    setError(error, std::string("cannot be read: ") + e.what());
  } catch (...) {
    setError(error, "cannot be read");
  }
  return nullptr;
}

std::shared_ptr<const BundleFile> BundleFile::FromBytes(std::string bytes, std::string_view name, std::string* error) {
  try {
    return Parse(std::move(bytes), name, error);
  } catch (const std::exception& e) {
    setError(error, std::string("cannot be read: ") + e.what());
  } catch (...) {
    setError(error, "cannot be read");
  }
  return nullptr;
}

std::shared_ptr<const BundleFile> BundleFile::OpenFile(const std::string& filePath, std::string* error) {
  std::ifstream in(filePath, std::ios::binary);
  if (!in) {
    setError(error, "file not found");
    return nullptr;
  }
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) {
    setError(error, "file could not be read");
    return nullptr;
  }
  return Parse(std::move(bytes), std::filesystem::path(filePath).filename().string(), error);
}

std::shared_ptr<const BundleFile> BundleFile::Parse(std::string bytes, std::string_view name, std::string* error) {
  // The smallest file is header plus trailer, 24 + 16 = 40 bytes. The test also keeps the
  // subtraction for bodySize from wrapping below zero.
  if (bytes.size() < kHeaderSize + kTrailerSize || std::memcmp(bytes.data(), kMagic, sizeof(kMagic)) != 0) {
    setError(error, "not a bundle file");
    return nullptr;
  }
  const size_t bodySize = bytes.size() - kTrailerSize;
  Hash128 stored;
  std::memcpy(stored.bytes, bytes.data() + bodySize, 16);
  // The hash covers header, index and payloads but not the trailer that stores it. Checking it
  // first means that the numbers read below are the ones that were hashed.
  if (Hash128::Compute(bytes.data(), bodySize) != stored) {
    setError(error, "checksum mismatch (the file is damaged)");
    return nullptr;
  }

  // Starts behind the magic and ends before the trailer, so an index size that reaches into the
  // stored hash is refused too.
  Cursor c{reinterpret_cast<const unsigned char*>(bytes.data()) + sizeof(kMagic), bodySize - sizeof(kMagic)};
  uint32_t version = static_cast<uint32_t>(c.get(4));
  uint32_t flags = static_cast<uint32_t>(c.get(4));
  uint32_t count = static_cast<uint32_t>(c.get(4));
  uint32_t indexSize = static_cast<uint32_t>(c.get(4));
  if (version != kVersion) {
    setError(error, "bundle version " + std::to_string(version) + " is not supported");
    return nullptr;
  }
  // Once this holds, payloadStart_ is at most bodySize and the subtraction for payloadSize cannot
  // wrap.
  if (indexSize > c.left) {
    setError(error, "index runs past the end of the file");
    return nullptr;
  }

  // Every entry takes at least its fixed part in the index, so the index size bounds the count before
  // anything is reserved for it.
  if (count > indexSize / kEntryFixedSize) {
    // For example, an index of 40 bytes holds at most 40 / 18 = 2 entries, so a count of 3 ends
    // here.
    setError(error, "entry count " + std::to_string(count) + " does not fit in an index of " +
                        std::to_string(indexSize) + " bytes (at most " + std::to_string(indexSize / kEntryFixedSize) +
                        " entries of at least " + std::to_string(kEntryFixedSize) + " bytes each)");
    return nullptr;
  }

  std::shared_ptr<BundleFile> bundle(new BundleFile());
  bundle->name_ = std::string(name);
  bundle->flags_ = flags;
  bundle->hash_ = stored;
  bundle->payloadStart_ = kHeaderSize + indexSize;
  const uint64_t payloadSize = bodySize - bundle->payloadStart_;

  // A cursor of its own, cut to the index: a path length that is too large sets `bad` instead of
  // reading on into the payloads.
  Cursor index{c.p, indexSize};
  bundle->entries_.reserve(count);
  for (uint32_t i = 0; i < count; ++i) {
    Entry e;
    size_t length = static_cast<size_t>(index.get(2));
    e.path = std::string(index.bytes(length));
    e.offset = index.get(8);
    e.size = index.get(8);
    // Compared by subtraction because offset + size could overflow 64 bits. With a payload area of
    // 100 bytes, offset 90 and size 20 fail since 20 > 100 - 90.
    if (index.bad || e.offset > payloadSize || e.size > payloadSize - e.offset) {
      setError(error, "index entry " + std::to_string(i) + " is out of bounds");
      return nullptr;
    }
    e.key = AssetPath::Normalize(e.path);
    // The value is the position the entry takes in entries_, so the push_back below has to follow
    // for the same entry.
    if (!bundle->byKey_.emplace(e.key, bundle->entries_.size()).second) {
      setError(error, "two entries for '" + e.path + "'");
      return nullptr;
    }
    bundle->entries_.push_back(std::move(e));
  }
  // The entries must use up the index exactly; leftover bytes mean that the count and the index
  // size disagree.
  if (index.left != 0) {
    setError(error, "index size does not match its entries");
    return nullptr;
  }
  // Moved last, since both cursors point into `bytes`. payload() works from bytes_ and stored
  // offsets, so no pointer outlives the move.
  bundle->bytes_ = std::move(bytes);
  return bundle;
}

// Opens at the end to learn the size, then reads just the last 16 bytes. Neither the magic nor the
// checksum is tested here, so a true result says nothing about the rest of the file.
bool BundleFile::ReadStoredHash(const std::string& filePath, Hash128& out) {
  std::ifstream in(filePath, std::ios::binary | std::ios::ate);
  if (!in) return false;
  std::streamoff size = in.tellg();
  if (size < static_cast<std::streamoff>(kHeaderSize + kTrailerSize)) return false;
  in.seekg(size - static_cast<std::streamoff>(kTrailerSize));
  char buf[16];
  if (!in.read(buf, 16)) return false;
  std::memcpy(out.bytes, buf, 16);
  return true;
}

int32_t BundleFile::find(std::string_view path) const {
  auto it = byKey_.find(AssetPath::Normalize(path));
  return it == byKey_.end() ? -1 : static_cast<int32_t>(it->second);
}

// `index` must be below entryCount(). Parse has checked offset and size against the payload area,
// so the range lies inside bytes_. The view lives as long as the bundle does.
std::string_view BundleFile::payload(size_t index) const {
  const Entry& e = entries_[index];
  return std::string_view(bytes_).substr(static_cast<size_t>(payloadStart_ + e.offset), static_cast<size_t>(e.size));
}

bool BundleWriter::add(std::string_view path, std::string bytes, std::string* error) {
  if (path.empty()) {
    setError(error, "empty asset path");
    return false;
  }
  // The index stores the length in 16 bits.
  if (path.size() > 0xffff) {
    setError(error, "asset path too long");
    return false;
  }
  std::string key = AssetPath::Normalize(path);
  // On a clash emplace leaves the earlier key in place, and `it` leads to the entry that holds it,
  // which the error text names.
  auto [it, fresh] = keys_.emplace(key, entries_.size());
  if (!fresh) {
    setError(error, "'" + std::string(path) + "' differs only in case from '" + entries_[it->second].path +
                        "' (bundle paths ignore case)");
    return false;
  }
  entries_.push_back({std::string(path), std::move(bytes)});
  return true;
}

std::string BundleWriter::build() const {
  std::string index;
  // Offsets count from the start of the payload area, so the index can be built before its own
  // size is known. Entries of 10 and 5 bytes get offsets 0 and 10.
  uint64_t offset = 0;
  for (const Pending& e : entries_) {
    putU16(index, static_cast<uint16_t>(e.path.size()));
    index += e.path;
    putU64(index, offset);
    putU64(index, e.bytes.size());
    offset += e.bytes.size();
  }
  std::string out(BundleFile::kMagic, sizeof(BundleFile::kMagic));
  putU32(out, BundleFile::kVersion);
  putU32(out, holdsScenes_ ? BundleFile::kFlagScenes : 0u);
  putU32(out, static_cast<uint32_t>(entries_.size()));
  putU32(out, static_cast<uint32_t>(index.size()));
  out += index;
  for (const Pending& e : entries_) out += e.bytes;
  // Has to be computed before the trailer is appended, as Parse hashes the same range.
  Hash128 h = Hash128::Compute(out);
  out.append(reinterpret_cast<const char*>(h.bytes), 16);
  return out;
}

bool BundleWriter::write(const std::string& filePath, std::string* error) const {
  std::string bytes = build();
  std::filesystem::path target(filePath);
  std::error_code ec;
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  // The temporary file lies beside the target, which keeps the rename within one folder. A failed
  // write thus leaves an existing target as it was.
  std::filesystem::path temp = target;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()))) {
      setError(error, "cannot write " + temp.string());
      return false;
    }
  }
  // The stream went out of scope with the block above, so the file is closed before it is renamed.
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    setError(error, "cannot move " + temp.string() + " into place: " + ec.message());
    return false;
  }
  return true;
}

}  // namespace engine
