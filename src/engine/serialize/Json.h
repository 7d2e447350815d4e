#pragma once
// Reading and writing registered records as JSON text.
//
//   engine::JsonOverwrite(settings, text, "XFiles/Sites/Zodirozo_Zoredev.asset");  // only named fields change
//   std::string text = engine::ToJson(settings, /*pretty=*/true);                   // every field
//
// Unknown fields and mistyped values are Warnings naming the source and the field; the rest is still
// read. Text that does not parse is an Error naming the source and the parser's message, and the object
// is left untouched.
#include <string>
#include <string_view>

#include "engine/serialize/Fields.h"
#include "engine/serialize/JsonValue.h"
#include "engine/serialize/SerializeContext.h"

namespace engine {

// Reads `json` (a parsed node) onto `object` with the given context.
template <class T>
  requires Serializable<T>
void ReadJson(T& object, JsonValue json, ReadContext& ctx) {
  Codec<T>::Read(object, json, ctx);
}

// Writes `object` into `out`.
template <class T>
  requires Serializable<T>
void WriteJson(const T& object, JsonWriter out, WriteContext& ctx) {
  Codec<T>::Write(object, out, ctx);
}

// Parses `text` and sets the fields it names on `object`. False when the text does not parse.
// `ctx` carries the source name for messages and any reference resolvers.
template <class T>
  requires Serializable<T>
bool JsonOverwrite(T& object, std::string_view text, ReadContext& ctx) {
  JsonDocument doc;
  if (!doc.parseLogged(text, ctx.source())) return false;
  Codec<T>::Read(object, doc.root(), ctx);
  return true;
}

template <class T>
  requires Serializable<T>
bool JsonOverwrite(T& object, std::string_view text, std::string_view sourcePath = {}) {
  ReadContext ctx(sourcePath);
  return JsonOverwrite(object, text, ctx);
}

// All fields of `object` as JSON text; pretty-printed with two-space indents when asked.
template <class T>
  requires Serializable<T>
std::string ToJson(const T& object, bool pretty = false) {
  JsonDocument doc;
  WriteContext ctx;
  Codec<T>::Write(object, doc.writer(), ctx);
  return doc.dump(pretty ? 2 : -1);
}

// The same operations under the names the game's configuration code uses.
namespace JsonUtility {

template <class T>
  requires Serializable<T>
bool FromJsonOverwrite(std::string_view json, T& objectToOverwrite, std::string_view sourcePath = {}) {
  return JsonOverwrite(objectToOverwrite, json, sourcePath);
}

// A fresh T (its constructor's defaults) with the text applied on top.
template <class T>
  requires(Serializable<T> && std::is_default_constructible_v<T>)
T FromJson(std::string_view json, std::string_view sourcePath = {}) {
  T object{};
  JsonOverwrite(object, json, sourcePath);
  return object;
}

template <class T>
  requires Serializable<T>
std::string ToJson(const T& object, bool prettyPrint = false) {
  return engine::ToJson(object, prettyPrint);
}

}  // namespace JsonUtility

}  // namespace engine
