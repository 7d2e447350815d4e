#pragma once
// Shader-wide state that is not tied to one material: property ids and the global values and keywords
// every shader can read. Headless they are only stored, and read back by the same calls.
//
// Property ids are stable for the life of the process: the same name always gives the same id, from any
// thread. Floats and ints share one slot per property (an int is stored as a float), as do vectors and
// colours. Reading a property that was never set gives 0, a zero vector, a clear colour or the identity
// matrix.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/math/Vector4.h"

namespace engine {

class Shader {
 public:
  static int32_t PropertyToID(std::string_view name);
  // The name registered for id; empty for unknown ids.
  static std::string PropertyName(int32_t id);

  static void SetGlobalFloat(int32_t id, float value);
  static void SetGlobalFloat(std::string_view name, float value) { SetGlobalFloat(PropertyToID(name), value); }
  static float GetGlobalFloat(int32_t id);
  static float GetGlobalFloat(std::string_view name) { return GetGlobalFloat(PropertyToID(name)); }

  static void SetGlobalInt(int32_t id, int32_t value) { SetGlobalFloat(id, static_cast<float>(value)); }
  static void SetGlobalInt(std::string_view name, int32_t value) { SetGlobalInt(PropertyToID(name), value); }
  static int32_t GetGlobalInt(int32_t id) { return static_cast<int32_t>(GetGlobalFloat(id)); }
  static int32_t GetGlobalInt(std::string_view name) { return GetGlobalInt(PropertyToID(name)); }

  static void SetGlobalVector(int32_t id, const Vector4& value);
  static void SetGlobalVector(std::string_view name, const Vector4& value) {
    SetGlobalVector(PropertyToID(name), value);
  }
  static Vector4 GetGlobalVector(int32_t id);
  static Vector4 GetGlobalVector(std::string_view name) { return GetGlobalVector(PropertyToID(name)); }

  static void SetGlobalColor(int32_t id, const Color& value) { SetGlobalVector(id, Vector4(value)); }
  static void SetGlobalColor(std::string_view name, const Color& value) { SetGlobalColor(PropertyToID(name), value); }
  static Color GetGlobalColor(int32_t id) { return Color(GetGlobalVector(id)); }
  static Color GetGlobalColor(std::string_view name) { return GetGlobalColor(PropertyToID(name)); }

  static void SetGlobalMatrix(int32_t id, const Matrix4x4& value);
  static void SetGlobalMatrix(std::string_view name, const Matrix4x4& value) {
    SetGlobalMatrix(PropertyToID(name), value);
  }
  static Matrix4x4 GetGlobalMatrix(int32_t id);
  static Matrix4x4 GetGlobalMatrix(std::string_view name) { return GetGlobalMatrix(PropertyToID(name)); }

  static void EnableKeyword(std::string_view keyword);
  static void DisableKeyword(std::string_view keyword);
  static bool IsKeywordEnabled(std::string_view keyword);
  // The enabled global keywords, sorted.
  static std::vector<std::string> EnabledKeywords();

  // Forgets every global value and keyword (property ids stay). For tests and a fresh engine start.
  static void ResetGlobals();
};

}  // namespace engine
