/*
 * String helpers that give asset paths one comparable form and cut them into name and extension,
 * plus a look-up of the program's own folder.
 */
#include "engine/assets/AssetPath.h"

#include <filesystem>

namespace engine::AssetPath {

namespace {
// Changes ASCII letters only, whatever the locale; the bytes of multi-byte UTF-8 characters pass
// through as they are.
char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

size_t extensionDot(std::string_view path) {
  size_t slash = path.find_last_of('/');
  size_t dot = path.find_last_of('.');
  if (dot == std::string_view::npos) return std::string_view::npos;
  // A dot before the last slash belongs to a folder: "v1.2/readme" has its dot at 2 and its slash
  // at 4, so no extension.
  if (slash != std::string_view::npos && dot < slash) return std::string_view::npos;
  return dot;
}
}  // namespace

std::string Normalize(std::string_view path) {
  std::string out(path);
  for (char& c : out) c = (c == '\\') ? '/' : lower(c);
  return out;
}

std::string_view FileNameWithoutExtension(std::string_view path) {
  size_t slash = path.find_last_of("/\\");
  std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  // Only the last dot cuts: "ui/icon.large.png" gives "icon.large". The result is a view into the
  // caller's characters.
  size_t dot = name.find_last_of('.');
  return dot == std::string_view::npos ? name : name.substr(0, dot);
}

std::string Extension(std::string_view path) {
  size_t dot = extensionDot(path);
  if (dot == std::string_view::npos) return {};
  return Normalize(path.substr(dot));
}

std::string_view WithoutExtension(std::string_view path) {
  size_t dot = extensionDot(path);
  return dot == std::string_view::npos ? path : path.substr(0, dot);
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (lower(a[i]) != lower(b[i])) return false;
  return true;
}

std::string ExecutableDirectory() {
  std::error_code ec;
  // With ec a failed read does not throw, and the current directory "." is answered instead.
  std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (ec || !exe.has_parent_path()) return ".";
  return exe.parent_path().string();
}

}  // namespace engine::AssetPath
