#pragma once
// Small file operations the platform services share: whole-file reads, crash-safe replacement of a
// file, and creating a folder with its parents. Failures are logged as warnings and reported by the
// return value; nothing throws.
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// The file's bytes, or nothing when it does not exist or cannot be read (a missing file is not logged).
std::optional<std::string> ReadWholeFile(const std::string& path);

// Replaces `path` with `data` so that a crash or power loss at any point leaves either the old file
// or the new one, whole: the bytes go to `path` + ".tmp" (same folder), which is flushed to disk,
// renamed over `path`, and the folder entry is flushed too. The folder must exist. On failure the old
// file is untouched and the temporary file removed.
bool WriteFileAtomically(const std::string& path, std::string_view data);

// The temporary name WriteFileAtomically uses for `path`.
std::string AtomicWriteTempPath(const std::string& path);

// Creates the folder and any missing parents (mode 0700 for new ones); true when it exists afterwards.
bool CreateDirectories(const std::string& path);

// An advisory lock on a folder, held by this process until it ends (the folder's own descriptor, kept
// open). Held: another process holds it. Failed: the folder could not be opened (logged).
enum class FolderLock { Taken, Held, Failed };
FolderLock LockFolderForProcess(const std::string& folder);

// Opens `path` for writing as a new file of mode 0600 that no one else made: never through a symlink,
// never an existing file. A file or link left there by an earlier run is removed first (the link
// itself, never what it points at). The descriptor, or -1 (logged).
int CreateFileExclusively(const std::string& path);

// Tests only: called after the temporary file is complete and flushed, just before the rename.
using AtomicWriteHook = void (*)(const std::string& tempPath);
void SetAtomicWriteHookForTests(AtomicWriteHook hook);

}  // namespace platform
