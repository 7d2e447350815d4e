/*
 * Reads and writes JSON nodes through untyped pointers that are cast back to the library's type
 * here, which keeps that type out of the public header. Reading methods test the node and its type
 * first and answer false, empty or missing when they do not fit; writing methods change the node
 * in place. Parsing turns the library's events into a tree with a stack of open containers, and
 * the document takes over the finished tree. Views and write handles point into that tree, so
 * replacing or growing it can end them.
 */
#include "engine/serialize/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/log/Log.h"
#include "engine/serialize/JsonImpl.h"

namespace engine {

namespace {

// Neither overload checks for null: the reading methods test node_ before calling, and the writing
// methods count on a handle made from a real node.
const Json& node(const void* p) { return *static_cast<const Json*>(p); }
Json& node(void* p) { return *static_cast<Json*>(p); }

}  // namespace

const char* JsonKindName(JsonKind kind) {
  switch (kind) {
    case JsonKind::Missing: return "nothing";
    case JsonKind::Null: return "null";
    case JsonKind::Bool: return "bool";
    case JsonKind::Integer:
    case JsonKind::Unsigned:
    case JsonKind::Float: return "number";
    case JsonKind::String: return "string";
    case JsonKind::Array: return "array";
    case JsonKind::Object: return "object";
  }
  return "nothing";
}

JsonKind JsonValue::kind() const {
  if (!node_) return JsonKind::Missing;
  switch (node(node_).type()) {
    case Json::value_t::null: return JsonKind::Null;
    case Json::value_t::boolean: return JsonKind::Bool;
    case Json::value_t::number_integer: return JsonKind::Integer;
    case Json::value_t::number_unsigned: return JsonKind::Unsigned;
    case Json::value_t::number_float: return JsonKind::Float;
    case Json::value_t::string: return JsonKind::String;
    case Json::value_t::array: return JsonKind::Array;
    case Json::value_t::object: return JsonKind::Object;
    // Covers the library's remaining types, binary and discarded, which have no kind of their own.
    default: return JsonKind::Null;
  }
}

bool JsonValue::isNumber() const { return node_ && node(node_).is_number(); }

bool JsonValue::getBool(bool& out) const {
  if (!node_ || !node(node_).is_boolean()) return false;
  out = node(node_).get<bool>();
  return true;
}

bool JsonValue::getInt64(int64_t& out) const {
  if (!node_) return false;
  const Json& j = node(node_);
  switch (j.type()) {
    case Json::value_t::number_integer: out = j.get<int64_t>(); return true;
    case Json::value_t::number_unsigned: {
      uint64_t u = j.get<uint64_t>();
      // The parser stores integers without a minus sign as unsigned, so ordinary positive numbers
      // come this way. 9223372036854775807 passes and 9223372036854775808 is refused.
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      out = static_cast<int64_t>(u);
      return true;
    }
    case Json::value_t::number_float: {
      double d = j.get<double>();
      // The bounds differ on purpose: -2^63 fits an int64_t but 2^63 does not, and the largest
      // int64_t would round up to 2^63 as a double. So 3.0 gives 3, while 3.5 and 2^63 are refused
      // before a cast that would be undefined.
      if (!std::isfinite(d) || d != std::trunc(d) || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18) return false;
      out = static_cast<int64_t>(d);
      return true;
    }
    default: return false;
  }
}

bool JsonValue::getUInt64(uint64_t& out) const {
  if (!node_) return false;
  const Json& j = node(node_);
  switch (j.type()) {
    case Json::value_t::number_unsigned: out = j.get<uint64_t>(); return true;
    case Json::value_t::number_integer: {
      int64_t i = j.get<int64_t>();
      if (i < 0) return false;
      out = static_cast<uint64_t>(i);
      return true;
    }
    case Json::value_t::number_float: {
      double d = j.get<double>();
      // The upper bound is 2^64, the first double too large for a uint64_t.
      if (!std::isfinite(d) || d != std::trunc(d) || d < 0 || d >= 1.8446744073709552e19) return false;
      out = static_cast<uint64_t>(d);
      return true;
    }
    default: return false;
  }
}

bool JsonValue::getDouble(double& out) const {
  if (!node_) return false;
  const Json& j = node(node_);
  if (j.is_number()) {
    out = j.get<double>();
    return true;
  }
  // Accepts the exact spellings that setDouble writes for values JSON has no number for; other
  // text, such as "1.5", is refused.
  if (j.is_string()) {
    const std::string& s = j.get_ref<const std::string&>();
    if (s == "NaN") { out = std::numeric_limits<double>::quiet_NaN(); return true; }
    if (s == "Infinity") { out = std::numeric_limits<double>::infinity(); return true; }
    if (s == "-Infinity") { out = -std::numeric_limits<double>::infinity(); return true; }
  }
  return false;
}

bool JsonValue::getString(std::string_view& out) const {
  if (!node_ || !node(node_).is_string()) return false;
  // The view points into the node's own string, so it ends when that node is changed or destroyed.
  out = node(node_).get_ref<const std::string&>();
  return true;
}

std::string_view JsonValue::string() const {
  if (!node_ || !node(node_).is_string()) return {};
  return node(node_).get_ref<const std::string&>();
}

size_t JsonValue::size() const {
  if (!node_) return 0;
  const Json& j = node(node_);
  return (j.is_array() || j.is_object()) ? j.size() : 0;
}

JsonValue JsonValue::operator[](size_t i) const {
  if (!node_) return {};
  const Json& j = node(node_);
  // The library does not check the index of a const array, so the range test has to come first.
  if (!j.is_array() || i >= j.size()) return {};
  return JsonValue(&j[i]);
}

JsonValue JsonValue::find(std::string_view key) const {
  if (!node_) return {};
  const Json& j = node(node_);
  if (!j.is_object()) return {};
  // The ordered object is searched member by member, so the cost of a lookup grows with the size
  // of the object.
  auto it = j.find(key);
  if (it == j.end()) return {};
  return JsonValue(&*it);
}

void JsonValue::forEachMember(FunctionRef<void(std::string_view, JsonValue)> f) const {
  if (!node_) return;
  const Json& j = node(node_);
  if (!j.is_object()) return;
  for (auto it = j.begin(); it != j.end(); ++it) f(it.key(), JsonValue(&it.value()));
}

void JsonValue::forEachElement(FunctionRef<void(JsonValue)> f) const {
  if (!node_) return;
  const Json& j = node(node_);
  if (!j.is_array()) return;
  for (const Json& e : j) f(JsonValue(&e));
}

std::string JsonValue::dump() const {
  if (!node_) return {};
  // The arguments ask for compact text with non-ASCII characters left as they are. Bytes that are
  // not valid UTF-8 become the replacement character; the library's default would throw.
  return node(node_).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string JsonValue::describe() const {
  constexpr size_t kMaxText = 40;
  switch (kind()) {
    case JsonKind::Missing:
    case JsonKind::Null: return kindName();
    case JsonKind::Array: return "array of " + std::to_string(size()) + (size() == 1 ? " element" : " elements");
    case JsonKind::Object: return "object of " + std::to_string(size()) + (size() == 1 ? " member" : " members");
    case JsonKind::String: {
      std::string_view text = string();
      // The limit counts the raw bytes of the string, before dump() adds quotes and escapes.
      if (text.size() <= kMaxText) return std::string("string ") + dump();
      // The cut may fall inside a multi-byte character. The replace handler below turns the broken
      // tail into a replacement character, where the default one would throw.
      Json cut = std::string(text.substr(0, kMaxText));
      std::string out = "string " + cut.dump(-1, ' ', false, Json::error_handler_t::replace);
      // The last character is the closing quote, so the dots go inside it: string "abc...".
      out.insert(out.size() - 1, "...");
      return out;
    }
    default: return std::string(kindName()) + ' ' + dump();
  }
}

void JsonWriter::setNull() { node(node_) = nullptr; }
void JsonWriter::setBool(bool v) { node(node_) = v; }
void JsonWriter::setInt(int64_t v) { node(node_) = v; }
void JsonWriter::setUInt(uint64_t v) { node(node_) = v; }

void JsonWriter::setDouble(double v) {
  // The library would print a non-finite number as null and lose the value; getDouble reads these
  // names back.
  if (std::isnan(v)) { node(node_) = "NaN"; return; }
  if (std::isinf(v)) { node(node_) = v > 0 ? "Infinity" : "-Infinity"; return; }
  node(node_) = v;
}

void JsonWriter::setFloat(float v) {
  if (!std::isfinite(v)) { setDouble(v); return; }
  // The shortest text of the float, read back as a double, prints as that same short text.
  char buf[32];
  // Widening 0.1f directly would print 0.10000000149011612; going through the text "0.1" stores
  // the double 0.1. One byte is held back because to_chars writes no terminator and strtod needs
  // one.
  auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v);
  *res.ptr = '\0';
  node(node_) = std::strtod(buf, nullptr);
}

void JsonWriter::setString(std::string_view v) { node(node_) = std::string(v); }

void JsonWriter::setValue(JsonValue v) {
  // A missing value is written as null, so the target does not keep its old content.
  if (v.missing()) { node(node_) = nullptr; return; }
  node(node_) = *static_cast<const Json*>(v.raw());
}

void JsonWriter::makeObject() {
  // An existing object keeps its members; a node of any other type loses its value.
  if (!node(node_).is_object()) node(node_) = Json::object();
}

void JsonWriter::makeArray() {
  if (!node(node_).is_array()) node(node_) = Json::array();
}

JsonWriter JsonWriter::member(std::string_view key) {
  makeObject();
  // The library adds a null member when the key is absent, so asking for the same key again
  // returns the same node.
  return JsonWriter(&node(node_)[std::string(key)]);
}

JsonWriter JsonWriter::append() {
  makeArray();
  Json& j = node(node_);
  j.push_back(nullptr);
  return JsonWriter(&j.back());
}

// Defined here, ahead of the defaulted destructor and moves below, because unique_ptr needs the
// complete type to delete it.
struct JsonDocument::Impl {
  Json root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
// A moved-from document has no Impl: root() is then missing and dump() gives "null", while parse()
// and writer() make a new one.
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

namespace {

// Builds the tree from the parser's events. The library's own builder finds each new member of an object
// by a linear search of the members before it (its ordered object type keeps them in a vector), so an
// object of n members took n^2/2 key comparisons; this one appends to the vector and finds duplicates
// through a hash index once an object has more than a few members. Member order is document order, and
// a repeated key keeps its first place and takes its last value, as before. It also refuses documents
// nested deeper than kJsonMaxDepth.
class TreeBuilder {
 public:
  using Members = Json::object_t;
  using MemberVector = std::vector<Members::value_type, Members::allocator_type>;

  explicit TreeBuilder(Json& root) : root_(root) {}

  // Each handler answers true to let the parser go on; false stops it.
  bool null() { return value(Json(nullptr)); }
  bool boolean(bool v) { return value(Json(v)); }
  bool number_integer(Json::number_integer_t v) { return value(Json(v)); }
  bool number_unsigned(Json::number_unsigned_t v) { return value(Json(v)); }
  bool number_float(Json::number_float_t v, const Json::string_t&) { return value(Json(v)); }
  bool string(Json::string_t& v) { return value(Json(std::move(v))); }
  // JSON text has no binary values, but the library's event interface requires this handler.
  bool binary(Json::binary_t& v) { return value(Json::binary(std::move(v))); }

  bool start_object(std::size_t) { return open(Json::object()); }
  bool start_array(std::size_t) { return open(Json::array()); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }

  bool key(Json::string_t& k) {
    // Held until the value arrives, when slot() uses it. A nested container takes its slot before
    // its own first key can overwrite this.
    key_ = std::move(k);
    return true;
  }

  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& e) {
    error_ = e.what();
    return false;
  }

  const std::string& error() const { return error_; }

 private:
  // Objects up to this many members are searched; larger ones get a hash index.
  static constexpr size_t kIndexFrom = 16;

  struct Frame {
    // Stays valid while the frame is open: only the innermost container grows, so the storage of
    // its parents does not move.
    Json* node;
    size_t open = 0;  // objects: the member whose value is being read (for the path in messages)
    // Empty until the object outgrows kIndexFrom, then holds every key. It maps to positions, not
    // pointers, because the member vector moves as it grows.
    std::unordered_map<std::string, size_t> index;
  };

  // The ordered object derives from this vector. Appending through the base skips the search that
  // its own emplace makes.
  static MemberVector& members(Json& object) { return object.get_ref<Members&>(); }

  // Where the next value goes: the root, a new element, or the member named by the last key.
  Json* slot() {
    if (stack_.empty()) return &root_;
    Frame& top = stack_.back();
    Json& container = *top.node;
    if (container.is_array()) {
      auto& elements = container.get_ref<Json::array_t&>();
      elements.emplace_back();
      return &elements.back();
    }
    MemberVector& list = members(container);
    // The list size stands for "not found" and is also where a new member lands.
    size_t at = list.size();
    if (!top.index.empty()) {
      auto it = top.index.find(key_);
      // A repeated key gets its old place back, so {"a":1,"b":2,"a":3} ends as a = 3, b = 2.
      if (it != top.index.end()) at = it->second;
    } else {
      for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].first == key_) {
          at = i;
          break;
        }
      }
    }
    if (at == list.size()) {
      if (!top.index.empty()) {
        top.index.emplace(key_, at);
      } else if (list.size() + 1 > kIndexFrom) {
        // Reached when the 17th distinct key arrives: the 16 members already there are indexed,
        // then the new one.
        top.index.reserve(2 * kIndexFrom);
        for (size_t i = 0; i < list.size(); ++i) top.index.emplace(list[i].first, i);
        top.index.emplace(key_, at);
      }
      // key_ is moved from only here, after the index has taken its copies.
      list.emplace_back(std::move(key_), nullptr);
    }
    // Recorded because a repeated key may reopen an earlier member, so path() cannot assume the
    // last one.
    top.open = at;
    return &list[at].second;
  }

  bool value(Json v) {
    *slot() = std::move(v);
    return true;
  }

  bool open(Json container) {
    // Tested before slot() adds anything or uses up key_. With 256 containers open, the 257th is
    // refused.
    if (stack_.size() >= kJsonMaxDepth) {
      error_ = "nesting deeper than " + std::to_string(kJsonMaxDepth) + " levels at '" + path() + "'";
      return false;
    }
    Json* node = slot();
    *node = std::move(container);
    stack_.push_back(Frame{node, 0, {}});
    return true;
  }

  bool close() {
    stack_.pop_back();
    return true;
  }

  // Where the parser is, as "layer[0][0]..." (the first levels only).
  std::string path() const {
    constexpr size_t kShown = 8;
    std::string out;
    for (size_t i = 0; i < stack_.size() && i < kShown; ++i) {
      const Json& container = *stack_[i].node;
      const bool last = i + 1 == stack_.size();
      if (container.is_array()) {
        // In the innermost container the value at hand is not added yet, so its index is n;
        // further out it is the last element, n - 1.
        size_t n = container.size();
        out += '[' + std::to_string(last ? n : n - 1) + ']';
      } else {
        if (!out.empty()) out += '.';
        const MemberVector& list = container.get_ref<const Members&>();
        out += last ? key_ : list[stack_[i].open].first;
      }
    }
    // The depth error comes with 256 levels open, so its path shows eight and then the dots.
    if (stack_.size() > kShown) out += "...";
    return out;
  }

  Json& root_;
  std::vector<Frame> stack_;
  std::string key_;
  std::string error_;
};

}  // namespace

bool JsonDocument::parse(std::string_view text, std::string* error) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  std::string why;
  try {
    // Built apart from the document, so a parse that stops halfway leaves no partial tree in it.
    Json root;
    TreeBuilder builder(root);
    if (Json::sax_parse(text.begin(), text.end(), &builder)) {
      impl_->root = std::move(root);
      return true;
    }
    why = builder.error().empty() ? std::string("the document ends early") : builder.error();
  } catch (const std::exception& e) {
    // Exceptions from the library or from allocation while building become an ordinary error
    // message.
    why = e.what();
  }
  impl_->root = nullptr;
  if (error) *error = std::move(why);
  return false;
}

bool JsonDocument::parseLogged(std::string_view text, std::string_view sourcePath) {
  std::string error;
  if (parse(text, &error)) return true;
  std::string message;
  // 32 covers the 23 bytes of fixed text plus "<text>" when there is no path.
  message.reserve(sourcePath.size() + error.size() + 32);
  message.append(sourcePath.empty() ? std::string_view("<text>") : sourcePath).append(": JSON does not parse: ").append(error);
  Debug::LogError(message);
  return false;
}

JsonValue JsonDocument::root() const {
  if (!impl_) return {};
  // The root lives in the heap-held Impl, so views stay valid when the document itself is moved.
  return JsonValue::FromRaw(&impl_->root);
}

JsonWriter JsonDocument::writer() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  // The present content is kept; writing starts from whatever the root holds.
  return JsonWriter::FromRaw(&impl_->root);
}

JsonDocument JsonDocument::Copy(JsonValue v) {
  JsonDocument d;
  // A missing value leaves the new document's root null.
  if (!v.missing()) d.impl_->root = *static_cast<const Json*>(v.raw());
  return d;
}

std::string JsonDocument::dump(int indent) const {
  if (!impl_) return "null";
  return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
