/*
 * Packs one refused save row into a self-describing byte string and puts it on the disk under a
 * name that did not exist before. Write drives the whole path: it prepares the private folder, has
 * Encode build the bytes, flushes them to a temporary file, links that file to its final name and
 * then drops the temporary one. Decode walks the same fields in the same order through a
 * bounds-checked Reader, so a change to the layout has to touch both sides and kLayout. Failures
 * end in an empty optional, and the stages of Write share no state beyond the file system.
 */
#include "data/RefusedSaveCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/Log.h"
#include "platform/Files.h"

namespace Brisko::UserDataHandling {

namespace {

// Eight separate characters and no terminating zero, so sizeof(kMagic) is exactly the 8 bytes that
// are written and compared.
constexpr char kMagic[8] = {'T', 'I', 'B', 'B', 'O', 'R', 'S', 'V'};

// Highest byte first: 258 becomes 00 00 01 02. The unsigned copy keeps the bit pattern of a
// negative value, so -1 becomes FF FF FF FF.
void PutInt32(std::vector<uint8_t>& out, int32_t value) {
    const auto v = static_cast<uint32_t>(value);
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void PutInt64(std::vector<uint8_t>& out, int64_t value) {
    const auto v = static_cast<uint64_t>(value);
    for (int shift = 56; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

// The length -1 marks NULL and keeps it apart from an empty value of length 0. A null value must
// come with an empty vector: the bytes are appended either way, and Reader::Bytes expects none
// after -1.
void PutBytes(std::vector<uint8_t>& out, const std::vector<uint8_t>& bytes, bool isNull) {
    PutInt32(out, isNull ? -1 : static_cast<int32_t>(bytes.size()));
    out.insert(out.end(), bytes.begin(), bytes.end());
}

// A cursor over bytes it does not own: the vector must outlive the reader and stay unchanged,
// since Take hands out pointers into it. pos_ never passes the end.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}
    bool Take(size_t n, const uint8_t*& at) {
        // Compared by subtraction because pos_ + n could wrap for a huge n, while size minus pos_
        // cannot, as pos_ stays within the size. A refused request leaves the position where it
        // was.
        if (bytes_.size() - pos_ < n) return false;
        at = bytes_.data() + pos_;
        pos_ += n;
        return true;
    }
    // Reads width bytes, at most 8, as one big-endian number without sign extension; the callers
    // cast the result to the signed type they need.
    bool Int64(uint64_t& value, int width) {
        const uint8_t* at = nullptr;
        if (!Take(static_cast<size_t>(width), at)) return false;
        value = 0;
        for (int i = 0; i < width; ++i) value = (value << 8) | at[i];
        return true;
    }
    bool Int32(int32_t& value) {
        uint64_t v = 0;
        if (!Int64(v, 4)) return false;
        // Narrowed to 32 bits before it becomes signed, so FF FF FF FF reads as -1 and not as
        // 4294967295.
        value = static_cast<int32_t>(static_cast<uint32_t>(v));
        return true;
    }
    bool Bytes(std::vector<uint8_t>& out, bool& isNull) {
        int32_t length = 0;
        // Lengths below -1 have no meaning and are refused here, before the cast to size_t could
        // turn them into huge ones.
        if (!Int32(length) || length < -1) return false;
        isNull = length == -1;
        if (isNull) return true;
        const uint8_t* at = nullptr;
        if (!Take(static_cast<size_t>(length), at)) return false;
        out.assign(at, at + length);
        return true;
    }
    bool AtEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

// Reads errno as it stands, so it has to run before another system call replaces the value; the
// failure paths below log first and close afterwards.
std::string ErrnoText() { return std::strerror(errno); }

// Writes the bytes to a new file of our own (never through a link someone left there) and flushes them
// to the disk.
bool WriteFlushed(const std::string& path, const std::vector<uint8_t>& bytes) {
    const int fd = platform::CreateFileExclusively(path);
    if (fd < 0) {
        Log::WriteError("refused save copy could not be created " + path + ": " + ErrnoText());
        return false;
    }
    size_t written = 0;
    // write may take fewer bytes than asked, so the loop goes on from what was accepted. A call
    // interrupted by a signal is repeated, and a result of 0 counts as a failure, which keeps the
    // loop from spinning.
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            Log::WriteError("refused save copy could not be written " + path + ": " + ErrnoText());
            ::close(fd);
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (::fsync(fd) != 0) {
        Log::WriteError("refused save copy could not be flushed " + path + ": " + ErrnoText());
        ::close(fd);
        return false;
    }
    // A failing close also makes the copy count as not written.
    return ::close(fd) == 0;
}

// A file that cannot be opened counts as different, so Write goes on to the next name instead of
// taking it for a finished copy.
bool SameBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<uint8_t> stored((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return stored == bytes;
}

// The copies' folder, private to the player like the data folder: made 0700, and an existing one must be
// a real folder of ours (never a link to somewhere else), narrowed to 0700.
bool MakePrivateFolder(const std::string& folder) {
    if (::mkdir(folder.c_str(), 0700) == 0) return true;
    if (errno != EEXIST) {
        Log::WriteError("refused save folder could not be made " + folder + ": " + ErrnoText());
        return false;
    }
    struct stat st {};
    // lstat looks at the entry itself, so a symbolic link shows up as a link and fails the
    // directory test even when it points to a folder.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid()) {
        Log::WriteError("refused save folder is not a folder of this user " + folder);
        return false;
    }
    // The mask takes in the set-id and sticky bits besides the permissions; a folder with 0755,
    // for example, is changed to 0700.
    if ((st.st_mode & 07777) != 0700 && ::chmod(folder.c_str(), 0700) != 0) {
        Log::WriteError("refused save folder could not be made private " + folder + ": " + ErrnoText());
        return false;
    }
    return true;
}

// Flushing a file secures its contents but not necessarily its entry in the folder, so the folder
// is flushed too. This is best effort: a failure is neither logged nor reported to the caller.
void FlushFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::vector<uint8_t> RefusedSaveCopy::Encode(const RefusedSave& save) {
    std::vector<uint8_t> out;
    // The fixed fields take 8 + 4 + 8 + 4 + 4 + 4 + 4 + 4 = 40 bytes, so 48 leaves room and the
    // vector need not grow.
    out.reserve(48 + save.hash.size() + save.rawData.size());
    for (char c : kMagic) out.push_back(static_cast<uint8_t>(c));
    PutInt32(out, kLayout);
    PutInt64(out, save.accountId);
    PutInt32(out, save.version);
    PutInt32(out, save.timestamp);
    PutInt32(out, save.generationCount);
    PutBytes(out, save.hash, save.hashNull);
    PutBytes(out, save.rawData, save.rawDataNull);
    return out;
}

std::optional<RefusedSave> RefusedSaveCopy::Decode(const std::vector<uint8_t>& bytes) {
    Reader in(bytes);
    const uint8_t* magic = nullptr;
    if (!in.Take(sizeof(kMagic), magic) || std::memcmp(magic, kMagic, sizeof(kMagic)) != 0) return std::nullopt;
    int32_t layout = 0;
    if (!in.Int32(layout) || layout != kLayout) return std::nullopt;
    RefusedSave save;
    uint64_t account = 0;
    // The chain stops at the first field that does not fit. AtEnd comes last and refuses bytes
    // after the blob, so a longer file is not accepted as a copy.
    if (!in.Int64(account, 8) || !in.Int32(save.version) || !in.Int32(save.timestamp) ||
        !in.Int32(save.generationCount) || !in.Bytes(save.hash, save.hashNull) ||
        !in.Bytes(save.rawData, save.rawDataNull) || !in.AtEnd())
        return std::nullopt;
    save.accountId = static_cast<int64_t>(account);
    return save;
}

std::optional<std::string> RefusedSaveCopy::Write(const std::string& dataFolder, const RefusedSave& save) {
    const std::string folder = (std::filesystem::path(dataFolder) / kFolder).string();
    // The data folder comes first because mkdir creates a single level and fails when the parent
    // is absent.
    if (!platform::CreateDirectories(dataFolder) || !MakePrivateFolder(folder)) return std::nullopt;
    const std::vector<uint8_t> bytes = Encode(save);
    const std::string stem =
        folder + "/save-" + std::to_string(save.accountId) + "-" + std::to_string(save.generationCount);
    const std::string temporary = stem + ".tmp";
    if (!WriteFlushed(temporary, bytes)) {
        ::unlink(temporary.c_str());
        return std::nullopt;
    }
    // link() never replaces an existing file: a copy of another row under the same name stays.
    std::optional<std::string> kept;
    // For account 7 and generation 12 the names tried are save-7-12.bin, save-7-12-2.bin and so on
    // up to save-7-12-999.bin.
    for (int n = 1; n < 1000 && !kept; ++n) {
        const std::string path = n == 1 ? stem + ".bin" : stem + "-" + std::to_string(n) + ".bin";
        // The link gives the already flushed file a second name, so the final name never shows a
        // half-written copy.
        if (::link(temporary.c_str(), path.c_str()) == 0) {
            kept = path;
        } else if (errno == EEXIST) {
            if (SameBytes(path, bytes)) kept = path;  // kept already by an earlier run
        } else {
            Log::WriteError("refused save copy could not be named " + path + ": " + ErrnoText());
            break;
        }
    }
    ::unlink(temporary.c_str());
    if (!kept) return std::nullopt;
    // Comes after the link and the unlink, so that one flush covers both changes to the folder.
    FlushFolder(folder);
    return kept;
}

}  // namespace Brisko::UserDataHandling
