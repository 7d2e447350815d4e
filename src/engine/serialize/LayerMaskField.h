#pragma once
// The serialized form of a layer mask: read from its number (16384), one layer name ("InputLayer") or a
// list of layer names (["Obstacle", "Ramp"]); written as its number. A name that no layer has is a
// warning (and adds nothing), so the layer table must be filled before content is read.
#include <string>
#include <string_view>

#include "engine/object/LayerMask.h"
#include "engine/serialize/Codec.h"

namespace engine {

template <>
struct Codec<LayerMask> {
  static void Read(LayerMask& value, JsonValue json, ReadContext& ctx) {
    if (json.isNumber()) {
      int32_t n = 0;
      const int before = ctx.warnings();
      Codec<int32_t>::Read(n, json, ctx);
      if (ctx.warnings() == before) value = LayerMask(n);
      return;
    }
    if (json.isString()) {
      int32_t mask = 0;
      if (AddLayer(json.string(), mask, ctx)) value = LayerMask(mask);
      return;
    }
    if (json.isArray()) {
      int32_t mask = 0;
      bool ok = true;
      for (size_t i = 0; i < json.size(); ++i) {
        ReadContext::Scope scope(ctx, i);
        JsonValue element = json[i];
        if (!element.isString()) {
          ctx.mismatch("layer name", element);
          ok = false;
          continue;
        }
        ok = AddLayer(element.string(), mask, ctx) && ok;
      }
      if (ok) value = LayerMask(mask);
      return;
    }
    ctx.mismatch("layer mask number, layer name or list of layer names", json);
  }
  static void Write(const LayerMask& value, JsonWriter out, WriteContext&) { out.setInt(value.value); }

 private:
  static bool AddLayer(std::string_view name, int32_t& mask, ReadContext& ctx) {
    const int32_t layer = LayerMask::NameToLayer(name);
    if (layer < 0) {
      ctx.warn("'" + std::string(name) + "' is not the name of a layer");
      return false;
    }
    mask |= LayerMask::Bit(layer);
    return true;
  }
};

}  // namespace engine
