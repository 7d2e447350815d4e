#pragma once
// ShaderAsset: a named shader that materials draw with (the Parts' `Shader` references, `Shader.Find`,
// `material.shader`). The global shader values and property ids stay on engine::Shader; a ShaderAsset
// describes how one shader draws:
//   - the render queue its materials use by default (Geometry 2000, AlphaTest 2450, Transparent 3000,
//     Overlay 4000), blending, depth writing and face culling;
//   - whether it is lit (one directional light plus ambient) or unlit, whether it bends vertices by the
//     curved-world global values and applies fog (every level shader does; UI and sprite shaders do not);
//   - its passes and the keywords it declares (informational; any keyword may be enabled on a material);
//   - the properties it declares, with defaults (HasProperty answers from them);
//   - how a pass colours a pixel when it is drawn on the CPU (Graphics.Blit, GL immediate mode into a
//     render texture). The default fragment is _MainTex × _Color × vertex colour.
// Built-in shaders ("Standard", "Unlit/Color", "Unlit/Texture", "Unlit/Transparent", "Sprites/Default",
// "UI/Default", "Hidden/BlitCopy", ...) are registered on first use; game content registers its own
// by name. Main thread only.
//
// A serialized shader reference (Ptr<ShaderAsset>) is the shader's registered name ("Standard"), or
// null; a name that is not registered warns and leaves the reference empty.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math/Color.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector4.h"
#include "engine/object/Object.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/Codec.h"

namespace engine {

class Material;
class Texture;

namespace RenderQueue {
inline constexpr int32_t Background = 1000;
inline constexpr int32_t Geometry = 2000;
inline constexpr int32_t AlphaTest = 2450;
// Queues above this one are drawn as transparent (back to front, after all opaque queues).
inline constexpr int32_t GeometryLast = 2500;
inline constexpr int32_t Transparent = 3000;
inline constexpr int32_t Overlay = 4000;
}  // namespace RenderQueue

enum class BlendMode : int32_t { Opaque = 0, Alpha = 1, Additive = 2, Premultiplied = 3, Multiply = 4 };
enum class CullMode : int32_t { Off = 0, Front = 1, Back = 2 };
enum class ShaderPropertyType : int32_t { Color = 0, Vector = 1, Float = 2, Range = 3, Texture = 4 };

struct ShaderProperty {
    std::string name;
    ShaderPropertyType type = ShaderPropertyType::Float;
    Vector4 defaultValue;  // colours and vectors; floats in x
};

// What a CPU-drawn pass sees for one pixel.
struct CpuFragment {
    const Material* material = nullptr;
    const Texture* mainTexture = nullptr;  // the material's _MainTex, or the blit source
    Vector2 uv;
    Color vertexColor = Color::white();
};
using CpuFragmentShader = std::function<Color(const CpuFragment&)>;

struct ShaderDesc {
    int32_t renderQueue = RenderQueue::Geometry;
    BlendMode blend = BlendMode::Opaque;
    bool zWrite = true;
    CullMode cull = CullMode::Back;
    bool lit = false;
    bool curvedWorld = true;
    bool fog = true;
    // UI only: the canvas pass draws the graphic in grey (its luminance).
    bool grayscale = false;
    int32_t passCount = 1;
    std::vector<std::string> keywords;
    std::vector<ShaderProperty> properties;
    // Empty: the default fragment.
    CpuFragmentShader cpuFragment;
};

class ShaderAsset final : public Object {
public:
    ShaderAsset(std::string_view name, ShaderDesc desc);
    ~ShaderAsset() override;

    // The registered shader of that name (built-ins included), or nullptr.
    static ShaderAsset* Find(std::string_view name);
    // Registers (or replaces the description of) a shader; the returned object lives for the process.
    static ShaderAsset* Register(std::string_view name, ShaderDesc desc);
    // The shader used when a material has none or names an unknown one ("Hidden/InternalErrorShader":
    // unlit magenta, so the mistake is visible).
    static ShaderAsset* ErrorShader();

    const ShaderDesc& desc() const { return desc_; }
    int32_t renderQueue() const { return desc_.renderQueue; }
    int32_t passCount() const { return desc_.passCount; }
    bool isSupported() const { return true; }
    // A declared property of that name or id, or nullptr.
    const ShaderProperty* FindProperty(std::string_view name) const;
    const ShaderProperty* FindProperty(int32_t id) const;

    // The colour of one CPU-drawn pixel (the description's fragment or the default one).
    Color ShadeCpu(const CpuFragment& fragment) const;

private:
    void SetDesc(ShaderDesc desc);
    ShaderDesc desc_;
    std::vector<int32_t> propertyIds_;
};

// Shaders are not bundle assets: a reference names a registered shader.
template <>
struct Codec<Ptr<ShaderAsset>> {
    static void Read(Ptr<ShaderAsset>& value, JsonValue json, ReadContext& ctx) {
        if (json.isNull()) {
            value.reset();
            return;
        }
        std::string_view name;
        if (!json.getString(name)) return ctx.mismatch("shader name", json);
        value.reset();
        if (name.empty()) return;
        ShaderAsset* shader = ShaderAsset::Find(name);
        if (shader == nullptr) {
            ctx.warn("shader '" + std::string(name) + "' not found");
            return;
        }
        value = Ptr<ShaderAsset>(shader);
    }
    static void Write(const Ptr<ShaderAsset>& value, JsonWriter out, WriteContext&) {
        if (const ShaderAsset* shader = value.get())
            out.setString(shader->name());
        else
            out.setNull();
    }
};

}  // namespace engine
