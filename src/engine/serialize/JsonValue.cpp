#include "engine/serialize/JsonValue.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/log/Log.h"
#include "engine/serialize/JsonImpl.h"

namespace engine {

namespace {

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
      if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return false;
      out = static_cast<int64_t>(u);
      return true;
    }
    case Json::value_t::number_float: {
      double d = j.get<double>();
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
  if (!j.is_array() || i >= j.size()) return {};
  return JsonValue(&j[i]);
}

JsonValue JsonValue::find(std::string_view key) const {
  if (!node_) return {};
  const Json& j = node(node_);
  if (!j.is_object()) return {};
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
  return node(node_).dump(-1, ' ', false, Json::error_handler_t::replace);
}

void JsonWriter::setNull() { node(node_) = nullptr; }
void JsonWriter::setBool(bool v) { node(node_) = v; }
void JsonWriter::setInt(int64_t v) { node(node_) = v; }
void JsonWriter::setUInt(uint64_t v) { node(node_) = v; }

void JsonWriter::setDouble(double v) {
  if (std::isnan(v)) { node(node_) = "NaN"; return; }
  if (std::isinf(v)) { node(node_) = v > 0 ? "Infinity" : "-Infinity"; return; }
  node(node_) = v;
}

void JsonWriter::setFloat(float v) {
  if (!std::isfinite(v)) { setDouble(v); return; }
  // The shortest text of the float, read back as a double, prints as that same short text.
  char buf[32];
  auto res = std::to_chars(buf, buf + sizeof(buf) - 1, v);
  *res.ptr = '\0';
  node(node_) = std::strtod(buf, nullptr);
}

void JsonWriter::setString(std::string_view v) { node(node_) = std::string(v); }

void JsonWriter::setValue(JsonValue v) {
  if (v.missing()) { node(node_) = nullptr; return; }
  node(node_) = *static_cast<const Json*>(v.raw());
}

void JsonWriter::makeObject() {
  if (!node(node_).is_object()) node(node_) = Json::object();
}

void JsonWriter::makeArray() {
  if (!node(node_).is_array()) node(node_) = Json::array();
}

JsonWriter JsonWriter::member(std::string_view key) {
  makeObject();
  return JsonWriter(&node(node_)[std::string(key)]);
}

JsonWriter JsonWriter::append() {
  makeArray();
  Json& j = node(node_);
  j.push_back(nullptr);
  return JsonWriter(&j.back());
}

struct JsonDocument::Impl {
  Json root;
};

JsonDocument::JsonDocument() : impl_(std::make_unique<Impl>()) {}
JsonDocument::~JsonDocument() = default;
JsonDocument::JsonDocument(JsonDocument&&) noexcept = default;
JsonDocument& JsonDocument::operator=(JsonDocument&&) noexcept = default;

bool JsonDocument::parse(std::string_view text, std::string* error) {
  if (!impl_) impl_ = std::make_unique<Impl>();
  try {
    impl_->root = Json::parse(text.begin(), text.end());
    return true;
  } catch (const Json::exception& e) {
    impl_->root = nullptr;
    if (error) *error = e.what();
    return false;
  }
}

bool JsonDocument::parseLogged(std::string_view text, std::string_view sourcePath) {
  std::string error;
  if (parse(text, &error)) return true;
  std::string message;
  message.reserve(sourcePath.size() + error.size() + 32);
  message.append(sourcePath.empty() ? std::string_view("<text>") : sourcePath).append(": JSON does not parse: ").append(error);
  Debug::LogError(message);
  return false;
}

JsonValue JsonDocument::root() const {
  if (!impl_) return {};
  return JsonValue::FromRaw(&impl_->root);
}

JsonWriter JsonDocument::writer() {
  if (!impl_) impl_ = std::make_unique<Impl>();
  return JsonWriter::FromRaw(&impl_->root);
}

JsonDocument JsonDocument::Copy(JsonValue v) {
  JsonDocument d;
  if (!v.missing()) d.impl_->root = *static_cast<const Json*>(v.raw());
  return d;
}

std::string JsonDocument::dump(int indent) const {
  if (!impl_) return "null";
  return impl_->root.dump(indent, ' ', false, Json::error_handler_t::replace);
}

}  // namespace engine
