#pragma once
// A text (or raw bytes) asset: any bundle or resource file that is not of a more specific kind
// (".txt", ".json", ".bytes", ".csv" ...).
#include <string>
#include <string_view>

#include "engine/object/Object.h"

namespace engine {

class TextAsset final : public Object {
 public:
  TextAsset(std::string_view name, std::string content) : Object(name), content_(std::move(content)) {}

  const std::string& text() const { return content_; }
  std::string_view bytes() const { return content_; }
  int64_t dataSize() const { return static_cast<int64_t>(content_.size()); }

 private:
  std::string content_;
};

}  // namespace engine
