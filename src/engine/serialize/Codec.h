#pragma once
// How one value kind is read from and written to JSON. Codec<V> has two static functions:
//   static void Read(V& value, JsonValue json, ReadContext& ctx);   // a mismatch warns and keeps `value`
//   static void Write(const V& value, JsonWriter out, WriteContext& ctx);
// This file covers numbers, bool, text, enums and containers; records (types with registered fields)
// are in Fields.h, engine math types in MathFields.h, object and asset references in their own headers.
// A type of the game's own that needs a special form can specialize Codec.
#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/serialize/EnumNames.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

namespace engine {

template <class V, class Enable = void>
struct Codec;

// Maps objects of a tree that was copied to their copies (and answers any other object unchanged).
class ObjectRemap {
 public:
  virtual ~ObjectRemap() = default;
  virtual Object* map(Object* original) const = 0;
};

// Rewrites the object references held in a value after it was copied from an original tree, so that
// references into that tree point into the copy. Nothing to do for most kinds; references, lists,
// arrays and records specialize it.
template <class V, class Enable = void>
struct RefRemap {
  static void Apply(V&, const ObjectRemap&) {}
};

template <class V>
concept Serializable = requires(V& v, const V& cv, JsonValue j, JsonWriter w, ReadContext& rc, WriteContext& wc) {
  Codec<V>::Read(v, j, rc);
  Codec<V>::Write(cv, w, wc);
};

template <>
struct Codec<bool> {
  static void Read(bool& value, JsonValue json, ReadContext& ctx) {
    if (!json.getBool(value)) ctx.mismatch("bool", json);
  }
  static void Write(const bool& value, JsonWriter out, WriteContext&) { out.setBool(value); }
};

template <class V>
  requires(std::is_integral_v<V> && !std::is_same_v<V, bool>)
struct Codec<V> {
  static void Read(V& value, JsonValue json, ReadContext& ctx) {
    if constexpr (std::is_signed_v<V>) {
      int64_t n = 0;
      if (!json.getInt64(n)) return fail(json, ctx);
      if (n < static_cast<int64_t>(std::numeric_limits<V>::min()) ||
          n > static_cast<int64_t>(std::numeric_limits<V>::max()))
        return outOfRange(json, ctx);
      value = static_cast<V>(n);
    } else {
      uint64_t n = 0;
      if (!json.getUInt64(n)) {
        int64_t negative = 0;
        if (json.getInt64(negative)) return outOfRange(json, ctx);
        return fail(json, ctx);
      }
      if (n > static_cast<uint64_t>(std::numeric_limits<V>::max())) return outOfRange(json, ctx);
      value = static_cast<V>(n);
    }
  }
  static void Write(const V& value, JsonWriter out, WriteContext&) {
    if constexpr (std::is_signed_v<V>)
      out.setInt(static_cast<int64_t>(value));
    else
      out.setUInt(static_cast<uint64_t>(value));
  }

 private:
  static void fail(JsonValue json, ReadContext& ctx) { ctx.mismatch("whole number", json); }
  static void outOfRange(JsonValue json, ReadContext& ctx) {
    ctx.warn("value " + json.dump() + " is out of range for this field");
  }
};

template <class V>
  requires std::is_floating_point_v<V>
struct Codec<V> {
  static void Read(V& value, JsonValue json, ReadContext& ctx) {
    double d = 0;
    if (!json.getDouble(d)) return ctx.mismatch("number", json);
    value = static_cast<V>(d);
  }
  static void Write(const V& value, JsonWriter out, WriteContext&) {
    if constexpr (std::is_same_v<V, float>)
      out.setFloat(value);
    else
      out.setDouble(static_cast<double>(value));
  }
};

template <>
struct Codec<std::string> {
  static void Read(std::string& value, JsonValue json, ReadContext& ctx) {
    std::string_view s;
    if (json.getString(s)) {
      value.assign(s);
    } else if (json.isNull()) {
      value.clear();
    } else {
      ctx.mismatch("string", json);
    }
  }
  static void Write(const std::string& value, JsonWriter out, WriteContext&) { out.setString(value); }
};

// Enums are written by name when the enum has a name table (EnumNames.h) and the value is in it, else
// by number; they are read by name or by number.
template <class E>
  requires std::is_enum_v<E>
struct Codec<E> {
  using U = std::underlying_type_t<E>;
  static void Read(E& value, JsonValue json, ReadContext& ctx) {
    std::string_view name;
    if (json.getString(name)) {
      if (!TryParseEnum(name, value)) ctx.warn("'" + std::string(name) + "' is not a name of this enumeration");
      return;
    }
    if (json.isNumber()) {
      U n{};
      int before = ctx.warnings();
      Codec<U>::Read(n, json, ctx);
      if (ctx.warnings() == before) value = static_cast<E>(n);
      return;
    }
    ctx.mismatch("enumeration name or number", json);
  }
  static void Write(const E& value, JsonWriter out, WriteContext& wc) {
    std::string_view name = EnumName(value);
    if (!name.empty())
      out.setString(name);
    else
      Codec<U>::Write(static_cast<U>(value), out, wc);
  }
};

namespace detail {

template <class V>
void ReadElement(V& element, JsonValue json, size_t i, ReadContext& ctx) {
  ReadContext::Scope scope(ctx, i);
  Codec<V>::Read(element, json, ctx);
}

}  // namespace detail

// Lists: a JSON array replaces the whole list; new elements start from their defaults.
template <class V, class A>
struct Codec<std::vector<V, A>> {
  static void Read(std::vector<V, A>& value, JsonValue json, ReadContext& ctx) {
    if (json.isNull()) {
      value.clear();
      return;
    }
    if (!json.isArray()) return ctx.mismatch("array", json);
    std::vector<V, A> result(json.size());
    for (size_t i = 0; i < result.size(); ++i) {
      if constexpr (std::is_same_v<V, bool>) {
        bool b = false;
        detail::ReadElement(b, json[i], i, ctx);
        result[i] = b;
      } else {
        detail::ReadElement(result[i], json[i], i, ctx);
      }
    }
    value = std::move(result);
  }
  static void Write(const std::vector<V, A>& value, JsonWriter out, WriteContext& wc) {
    out.makeArray();
    for (const auto& e : value) {
      if constexpr (std::is_same_v<V, bool>) {
        bool b = e;
        Codec<bool>::Write(b, out.append(), wc);
      } else {
        Codec<V>::Write(e, out.append(), wc);
      }
    }
  }
};

template <class V, class A>
struct RefRemap<std::vector<V, A>> {
  static void Apply(std::vector<V, A>& value, const ObjectRemap& map) {
    if constexpr (!std::is_same_v<V, bool>)
      for (auto& e : value) RefRemap<V>::Apply(e, map);
  }
};

template <class V, size_t N>
struct RefRemap<std::array<V, N>> {
  static void Apply(std::array<V, N>& value, const ObjectRemap& map) {
    for (auto& e : value) RefRemap<V>::Apply(e, map);
  }
};

template <class V, size_t N>
struct RefRemap<V[N]> {
  static void Apply(V (&value)[N], const ObjectRemap& map) {
    for (auto& e : value) RefRemap<V>::Apply(e, map);
  }
};

namespace detail {

template <class V, size_t N>
void ReadFixed(V* elements, JsonValue json, ReadContext& ctx) {
  if (!json.isArray()) return ctx.mismatch("array", json);
  size_t n = json.size();
  if (n != N) ctx.warn("array of " + std::to_string(n) + " elements where " + std::to_string(N) + " are expected");
  for (size_t i = 0; i < N && i < n; ++i) ReadElement(elements[i], json[i], i, ctx);
}

}  // namespace detail

// Fixed arrays: element i is read onto element i; a length that differs warns (the extra text is
// ignored, missing elements keep their values).
template <class V, size_t N>
struct Codec<std::array<V, N>> {
  static void Read(std::array<V, N>& value, JsonValue json, ReadContext& ctx) {
    detail::ReadFixed<V, N>(value.data(), json, ctx);
  }
  static void Write(const std::array<V, N>& value, JsonWriter out, WriteContext& wc) {
    out.makeArray();
    for (const auto& e : value) Codec<V>::Write(e, out.append(), wc);
  }
};

template <class V, size_t N>
struct Codec<V[N]> {
  static void Read(V (&value)[N], JsonValue json, ReadContext& ctx) { detail::ReadFixed<V, N>(value, json, ctx); }
  static void Write(const V (&value)[N], JsonWriter out, WriteContext& wc) {
    out.makeArray();
    for (const auto& e : value) Codec<V>::Write(e, out.append(), wc);
  }
};

}  // namespace engine
