/*
 * Turns problems met during a read into logged warnings, counting each one. The message names the
 * source, or "<text>" when that is empty, and the field path held by the live Scope objects.
 */
#include "engine/serialize/SerializeContext.h"

#include "engine/log/Log.h"

namespace engine {

std::string ReadContext::fieldPath() const {
  std::string out;
  for (const Segment& s : path_) {
    if (s.index >= 0) {
      out += '[';
      out += std::to_string(s.index);
      out += ']';
    } else {
      if (!out.empty()) out += '.';
      out.append(s.name);
    }
  }
  return out;
}

void ReadContext::warn(std::string_view what) {
  ++warnings_;
  std::string message(source_.empty() ? std::string_view("<text>") : std::string_view(source_));
  message += ": field '";
  message += fieldPath();
  message += "': ";
  message.append(what);
  Debug::LogWarning(message);
}

// The name was never pushed as a Scope, so it is joined to the path here instead of going through
// warn, which would name only the parent.
void ReadContext::unknownField(std::string_view name) {
  ++warnings_;
  std::string full = fieldPath();
  if (!full.empty()) full += '.';
  full.append(name);
  std::string message(source_.empty() ? std::string_view("<text>") : std::string_view(source_));
  message += ": unknown field '";
  message += full;
  message += "' ignored";
  Debug::LogWarning(message);
}

void ReadContext::mismatch(std::string_view expected, JsonValue found) {
  std::string what = "expected ";
  what.append(expected);
  what += ", found ";
  what += found.describe();
  warn(what);
}

}  // namespace engine
