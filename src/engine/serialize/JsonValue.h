#pragma once
// A parsed JSON document and light views into it, for the serializer and the object builder.
// The parser behind them stays inside the engine's .cpp files: these views are all that other code sees.
//
// JsonValue is a read-only view of one node; it is valid while its document lives. A default-made
// JsonValue is "missing" (a member that is not there). JsonWriter is a handle to a node being written:
// finish writing a child before adding its next sibling (adding a member or element may move the earlier
// ones).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace engine {

// A non-owning reference to a callable, for visiting without allocating.
template <class Sig>
class FunctionRef;

template <class R, class... Args>
class FunctionRef<R(Args...)> {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, FunctionRef> && std::is_invocable_r_v<R, F&, Args...>)
  FunctionRef(F&& f)  // NOLINT(google-explicit-constructor)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(f)))),
        call_([](void* o, Args... args) -> R {
          return (*static_cast<std::remove_reference_t<F>*>(o))(std::forward<Args>(args)...);
        }) {}
  R operator()(Args... args) const { return call_(object_, std::forward<Args>(args)...); }

 private:
  void* object_;
  R (*call_)(void*, Args...);
};

enum class JsonKind : uint8_t { Missing, Null, Bool, Integer, Unsigned, Float, String, Array, Object };

// The kind's name as used in messages ("number", "string", "object" ...).
const char* JsonKindName(JsonKind kind);

class JsonValue {
 public:
  JsonValue() = default;

  JsonKind kind() const;
  const char* kindName() const { return JsonKindName(kind()); }
  bool missing() const { return node_ == nullptr; }
  bool isNull() const { return kind() == JsonKind::Null; }
  bool isBool() const { return kind() == JsonKind::Bool; }
  bool isNumber() const;
  bool isString() const { return kind() == JsonKind::String; }
  bool isArray() const { return kind() == JsonKind::Array; }
  bool isObject() const { return kind() == JsonKind::Object; }

  // Each getter answers false (and leaves `out` alone) when the node is not of a fitting kind.
  bool getBool(bool& out) const;
  // Integral numbers, including floats with no fractional part that fit.
  bool getInt64(int64_t& out) const;
  bool getUInt64(uint64_t& out) const;
  bool getDouble(double& out) const;
  bool getString(std::string_view& out) const;

  // Text of a string node, empty for any other kind.
  std::string_view string() const;
  // Elements of an array or members of an object; 0 for other kinds.
  size_t size() const;
  // Element i of an array (missing when out of range or not an array).
  JsonValue operator[](size_t i) const;
  // Member of an object (missing when absent or not an object).
  JsonValue find(std::string_view key) const;
  // Calls f(key, value) for each member of an object, in document order.
  void forEachMember(FunctionRef<void(std::string_view, JsonValue)> f) const;
  // Calls f(value) for each element of an array, in order.
  void forEachElement(FunctionRef<void(JsonValue)> f) const;

  // Compact text of the node ("" for a missing node).
  std::string dump() const;
  // The node for a message, never longer than a line: its kind and, for a scalar, its text cut to 40
  // bytes ("string \"five\"", "number 40", "null"); an array or object only by kind and size
  // ("array of 3 elements", "object of 1 member").
  std::string describe() const;

  const void* raw() const { return node_; }
  static JsonValue FromRaw(const void* node) { return JsonValue(node); }

 private:
  explicit JsonValue(const void* node) : node_(node) {}
  const void* node_ = nullptr;
};

class JsonWriter {
 public:
  void setNull();
  void setBool(bool v);
  void setInt(int64_t v);
  void setUInt(uint64_t v);
  void setDouble(double v);
  // Written with the shortest decimal text that reads back as the same float. NaN and the infinities,
  // which JSON has no numbers for, are written as the strings "NaN", "Infinity" and "-Infinity".
  void setFloat(float v);
  void setString(std::string_view v);
  // Copies a node of another document here.
  void setValue(JsonValue v);
  void makeObject();
  void makeArray();
  // Makes this an object (if it is not one) and adds the member `key` (null), or returns the existing one.
  JsonWriter member(std::string_view key);
  // Makes this an array (if it is not one) and appends a null element.
  JsonWriter append();

  void* raw() const { return node_; }
  static JsonWriter FromRaw(void* node) { return JsonWriter(node); }

 private:
  explicit JsonWriter(void* node) : node_(node) {}
  void* node_ = nullptr;
};

// How deeply arrays and objects may nest in parsed text; deeper documents are refused.
inline constexpr size_t kJsonMaxDepth = 256;

// Owns one JSON tree (parsed or written).
class JsonDocument {
 public:
  JsonDocument();
  ~JsonDocument();
  JsonDocument(JsonDocument&&) noexcept;
  JsonDocument& operator=(JsonDocument&&) noexcept;
  JsonDocument(const JsonDocument&) = delete;
  JsonDocument& operator=(const JsonDocument&) = delete;

  // Parses `text`. On failure answers false, leaves a null root and puts the parser's message in `error`
  // (for a document nested deeper than kJsonMaxDepth: the depth and where). Time is linear in the size
  // of the text; objects keep their members in document order, and a repeated key keeps its first place
  // with its last value. Never throws.
  bool parse(std::string_view text, std::string* error = nullptr);
  // Parses `text`; on failure logs an Error naming `sourcePath` and the parser's message.
  bool parseLogged(std::string_view text, std::string_view sourcePath);

  JsonValue root() const;
  JsonWriter writer();
  // Deep copy of a node of any document.
  static JsonDocument Copy(JsonValue v);
  // indent < 0: compact; otherwise pretty-printed with that many spaces.
  std::string dump(int indent = -1) const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine
