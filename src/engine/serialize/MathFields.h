/*
 * Tells the serializer which members each math type has, by handing names and accessors to a
 * visitor f. Each Fields function works for any visitor that accepts these calls, so one
 * description can serve different uses. Plain data members go in as member pointers; values behind
 * accessor functions go in as a getter and setter pair. The names are the keys of the stored form,
 * so renaming one breaks content already written.
 */
#pragma once
// Serialized forms of the engine's math types, as JSON objects:
//   Vector2/3/4, Quaternion {"x","y","z"(,"w")}   Color {"r","g","b","a"} floats   Color32 the same, 0..255
//   Rect {"x","y","width","height"}   Bounds {"center","size"}
//   AnimationCurve {"keys": [{"time","value","inTangent","outTangent"}], "preWrapMode", "postWrapMode"}
// Like records, an object sets only the members it names.
#include "engine/math/AnimationCurve.h"
#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Rect.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/math/Vector4.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"

namespace engine {

// The argument is unnamed and unused: its type alone selects this overload. The table is static,
// so its entries outlive the call.
inline EnumTable<WrapMode> EnumNames(WrapMode) {
  static constexpr EnumEntry<WrapMode> kNames[] = {
      {"Default", WrapMode::Default}, {"Clamp", WrapMode::Clamp},       {"Once", WrapMode::Once},
      {"Loop", WrapMode::Loop},       {"PingPong", WrapMode::PingPong}, {"ClampForever", WrapMode::ClampForever},
  };
  return kNames;
}

template <>
struct ExternalFields<Vector2> {
  template <class F>
  static void Fields(F& f) {
    // Each call of f returns something that can be called again, which is what allows the chain.
    f("x", &Vector2::x)("y", &Vector2::y);
  }
};

template <>
struct ExternalFields<Vector3> {
  template <class F>
  static void Fields(F& f) {
    f("x", &Vector3::x)("y", &Vector3::y)("z", &Vector3::z);
  }
};

template <>
struct ExternalFields<Vector4> {
  template <class F>
  static void Fields(F& f) {
    f("x", &Vector4::x)("y", &Vector4::y)("z", &Vector4::z)("w", &Vector4::w);
  }
};

template <>
struct ExternalFields<Quaternion> {
  template <class F>
  static void Fields(F& f) {
    f("x", &Quaternion::x)("y", &Quaternion::y)("z", &Quaternion::z)("w", &Quaternion::w);
  }
};

template <>
struct ExternalFields<Color> {
  template <class F>
  static void Fields(F& f) {
    f("r", &Color::r)("g", &Color::g)("b", &Color::b)("a", &Color::a);
  }
};

template <>
struct ExternalFields<Color32> {
  template <class F>
  static void Fields(F& f) {
    f("r", &Color32::r)("g", &Color32::g)("b", &Color32::b)("a", &Color32::a);
  }
};

template <>
struct ExternalFields<Rect> {
  template <class F>
  static void Fields(F& f) {
    f("x", &Rect::x)("y", &Rect::y)("width", &Rect::width)("height", &Rect::height);
  }
};

template <>
struct ExternalFields<Bounds> {
  template <class F>
  static void Fields(F& f) {
    f("center", &Bounds::center);
    // The size is reached through functions, so there is no member pointer to give. The word
    // template is needed because the type of f depends on F.
    f.template property<Vector3>(
        "size", [](const Bounds& b) { return b.size(); }, [](Bounds& b, const Vector3& s) { b.size(s); });
  }
};

template <>
struct ExternalFields<Keyframe> {
  template <class F>
  static void Fields(F& f) {
    f("time", &Keyframe::time)("value", &Keyframe::value)("inTangent", &Keyframe::inTangent)(
        "outTangent", &Keyframe::outTangent);
  }
};

template <>
struct ExternalFields<AnimationCurve> {
  template <class F>
  static void Fields(F& f) {
    // The getter lambda returns by value, so the visitor gets a copy of the keys. Changing that
    // copy does not affect the curve until the setter hands the whole list back.
    f.template property<std::vector<Keyframe>>(
        "keys", [](const AnimationCurve& c) { return c.keys(); },
        [](AnimationCurve& c, std::vector<Keyframe> keys) { c.keys(std::move(keys)); });
    // Both wrap modes use the names listed in EnumNames above.
    f.template property<WrapMode>(
        "preWrapMode", [](const AnimationCurve& c) { return c.preWrapMode(); },
        [](AnimationCurve& c, WrapMode m) { c.preWrapMode(m); });
    f.template property<WrapMode>(
        "postWrapMode", [](const AnimationCurve& c) { return c.postWrapMode(); },
        [](AnimationCurve& c, WrapMode m) { c.postWrapMode(m); });
  }
};

}  // namespace engine
