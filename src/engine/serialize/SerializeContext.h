#pragma once
// The state that one read or write of serialized fields carries: where the text came from (for
// messages), the path of the field being handled, and the hooks through which references to objects
// and assets are resolved.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/serialize/JsonValue.h"

namespace engine {

class Object;
struct AssetType;

// Resolves references to objects inside the scene or template being built. References are resolved
// after every object of the tree exists, so the codec hands over a callback that receives the target.
class ObjectReferenceResolver {
 public:
  virtual ~ObjectReferenceResolver() = default;
  // `ref` is the path text as written. `assign` is called once, with the object the path names or
  // nullptr when there is none; it answers whether that gave the field a target of its type.
  virtual void defer(JsonValue ref, std::string fieldPath, std::function<bool(Object*)> assign) = 0;
};

// Writes references to objects: inside a tree being cloned they become ids that the builder maps to the
// copies. The default (no hook) writes the instance id.
class ObjectReferenceWriter {
 public:
  virtual ~ObjectReferenceWriter() = default;
  virtual void write(const Object* target, JsonWriter out) = 0;
};

// Loads assets named by path (used by asset references).
class AssetReferenceResolver {
 public:
  virtual ~AssetReferenceResolver() = default;
  // The asset at `path` of the given type (or the path's default object for the default type), nullptr
  // when there is none. Owned by the asset layer.
  virtual Object* resolveAsset(std::string_view path, const AssetType& type) = 0;
};

class ReadContext {
 public:
  explicit ReadContext(std::string_view source = {}) : source_(source) {}

  std::string_view source() const { return source_; }
  // The dotted path of the field being read, e.g. "siteValues.sites[2].WeightAdd".
  std::string fieldPath() const;
  int warnings() const { return warnings_; }

  // Logs a Warning "<source>: field '<path>': <what>".
  void warn(std::string_view what);
  void unknownField(std::string_view name);
  void mismatch(std::string_view expected, JsonValue found);

  // Keeps a field name or array index on the path while it lives.
  class Scope {
   public:
    Scope(ReadContext& ctx, std::string_view name) : ctx_(ctx) { ctx_.path_.push_back({name, -1}); }
    Scope(ReadContext& ctx, size_t index) : ctx_(ctx) { ctx_.path_.push_back({{}, static_cast<int64_t>(index)}); }
    ~Scope() { ctx_.path_.pop_back(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

   private:
    ReadContext& ctx_;
  };

  ObjectReferenceResolver* objects = nullptr;
  AssetReferenceResolver* assets = nullptr;

 private:
  struct Segment {
    std::string_view name;
    int64_t index;
  };
  std::string source_;
  std::vector<Segment> path_;
  int warnings_ = 0;
};

class WriteContext {
 public:
  ObjectReferenceWriter* objects = nullptr;
};

}  // namespace engine
