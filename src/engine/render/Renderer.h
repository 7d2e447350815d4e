#pragma once
// Renderer: the base of everything a camera draws (mesh, skinned-mesh, sprite and particle renderers).
// It holds the material slots: sharedMaterial(s) are shared with every other user of the material;
// material()/materials() give this renderer its own copies (made on first access, named with
// " (Instance)", destroyed with the renderer) and put them in the slots. Material slot i draws submesh i
// of the mesh; slots beyond the last submesh draw the last submesh again.
//
// A renderer is drawn while it is enabled, its object is active in the hierarchy, its layer is in the
// camera's culling mask and its world bounds meet the camera's culling volume. isVisible() tells whether
// some camera drew it in the last rendered frame. Main thread only.
//
// Serialized fields (templates and scenes), shared by every renderer type:
//   "enabled", "sharedMaterials" (material asset paths, "builtin:Default-Material" for the default one;
//   a slot whose material cannot be found, or null, draws with the default material), "shadowCastingMode"
//   (Off, On, TwoSided, ShadowsOnly), "receiveShadows", "lightProbeUsage", "reflectionProbeUsage",
//   "motionVectorGenerationMode", "allowOcclusionWhenDynamic", "forceRenderingOff", "sortingLayerName",
//   "sortingLayerID", "sortingOrder".
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Bounds.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/render/Material.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

class Mesh;
class Texture;
class Transform;

// Which renderer type an object is, asked by the render pipeline in place of a cast.
enum class RendererKind : uint8_t { Mesh, SkinnedMesh, Sprite, Particles };

enum class ShadowCastingMode : int32_t { Off = 0, On = 1, TwoSided = 2, ShadowsOnly = 3 };
enum class LightProbeUsage : int32_t { Off = 0, BlendProbes = 1, UseProxyVolume = 2, CustomProvided = 4 };
enum class ReflectionProbeUsage : int32_t { Off = 0, BlendProbes = 1, BlendProbesAndSkybox = 2, Simple = 3 };
enum class MotionVectorGenerationMode : int32_t { Camera = 0, Object = 1, ForceNoMotion = 2 };

inline EnumTable<ShadowCastingMode> EnumNames(ShadowCastingMode) {
    static constexpr EnumEntry<ShadowCastingMode> kNames[] = {{"Off", ShadowCastingMode::Off},
                                                              {"On", ShadowCastingMode::On},
                                                              {"TwoSided", ShadowCastingMode::TwoSided},
                                                              {"ShadowsOnly", ShadowCastingMode::ShadowsOnly}};
    return kNames;
}
inline EnumTable<LightProbeUsage> EnumNames(LightProbeUsage) {
    static constexpr EnumEntry<LightProbeUsage> kNames[] = {{"Off", LightProbeUsage::Off},
                                                            {"BlendProbes", LightProbeUsage::BlendProbes},
                                                            {"UseProxyVolume", LightProbeUsage::UseProxyVolume},
                                                            {"CustomProvided", LightProbeUsage::CustomProvided}};
    return kNames;
}
inline EnumTable<ReflectionProbeUsage> EnumNames(ReflectionProbeUsage) {
    static constexpr EnumEntry<ReflectionProbeUsage> kNames[] = {
        {"Off", ReflectionProbeUsage::Off},
        {"BlendProbes", ReflectionProbeUsage::BlendProbes},
        {"BlendProbesAndSkybox", ReflectionProbeUsage::BlendProbesAndSkybox},
        {"Simple", ReflectionProbeUsage::Simple}};
    return kNames;
}
inline EnumTable<MotionVectorGenerationMode> EnumNames(MotionVectorGenerationMode) {
    static constexpr EnumEntry<MotionVectorGenerationMode> kNames[] = {
        {"Camera", MotionVectorGenerationMode::Camera},
        {"Object", MotionVectorGenerationMode::Object},
        {"ForceNoMotion", MotionVectorGenerationMode::ForceNoMotion}};
    return kNames;
}

class Renderer : public Behaviour {
public:
    ~Renderer() override;

    RendererKind kind() const { return kind_; }

    // Slot 0 (nullptr when there are no slots).
    Material* sharedMaterial() const;
    // Sets slot 0 (making one slot when there is none).
    void sharedMaterial(Material* material);
    std::vector<Material*> sharedMaterials() const;
    void sharedMaterials(const std::vector<Material*>& materials);
    int32_t materialCount() const { return static_cast<int32_t>(slots_.size()); }
    // The material of one slot (null outside the slots or for an empty slot); allocates nothing.
    Material* sharedMaterialAt(int32_t slot) const {
        return slot >= 0 && slot < materialCount() ? slots_[static_cast<size_t>(slot)].get() : nullptr;
    }

    // This renderer's own copy of slot 0 (made from the shared one on first access); nullptr without one.
    Material* material();
    // Puts material in slot 0 as this renderer's material (no copy is made).
    void material(Material* material);
    // Own copies of every slot.
    std::vector<Material*> materials();
    void materials(const std::vector<Material*>& materials) { sharedMaterials(materials); }

    // World-space bounds (local bounds through the object's matrix).
    Bounds bounds() const;
    // Local bounds: the mesh's unless set (until ResetLocalBounds).
    Bounds localBounds() const;
    void localBounds(const Bounds& b);
    void ResetLocalBounds() { customLocalBounds_ = false; }
    void ResetBounds() { customLocalBounds_ = false; }
    Matrix4x4 localToWorldMatrix() const;
    Matrix4x4 worldToLocalMatrix() const;

    bool isVisible() const;

    bool forceRenderingOff() const { return forceRenderingOff_; }
    void forceRenderingOff(bool on) { forceRenderingOff_ = on; }
    ShadowCastingMode shadowCastingMode() const { return shadowCastingMode_; }
    void shadowCastingMode(ShadowCastingMode mode) { shadowCastingMode_ = mode; }
    bool receiveShadows() const { return receiveShadows_; }
    void receiveShadows(bool on) { receiveShadows_ = on; }
    LightProbeUsage lightProbeUsage() const { return lightProbeUsage_; }
    void lightProbeUsage(LightProbeUsage u) { lightProbeUsage_ = u; }
    ReflectionProbeUsage reflectionProbeUsage() const { return reflectionProbeUsage_; }
    void reflectionProbeUsage(ReflectionProbeUsage u) { reflectionProbeUsage_ = u; }
    MotionVectorGenerationMode motionVectorGenerationMode() const { return motionVectors_; }
    void motionVectorGenerationMode(MotionVectorGenerationMode m) { motionVectors_ = m; }
    bool allowOcclusionWhenDynamic() const { return allowOcclusionWhenDynamic_; }
    void allowOcclusionWhenDynamic(bool on) { allowOcclusionWhenDynamic_ = on; }
    // Within a queue, lower sorting orders draw first (sprites and transparent objects).
    int32_t sortingOrder() const { return sortingOrder_; }
    void sortingOrder(int32_t order) { sortingOrder_ = order; }
    int32_t sortingLayerID() const { return sortingLayerID_; }
    void sortingLayerID(int32_t id) { sortingLayerID_ = id; }
    const std::string& sortingLayerName() const { return sortingLayerName_; }
    void sortingLayerName(const std::string& name) { sortingLayerName_ = name; }

    // Static batching (StaticBatchingUtility).
    bool isPartOfStaticBatch() const { return staticBatchMesh_.get() != nullptr; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    template <class F>
    static void Fields(F& f) {
        f.template property<bool>(
            "enabled", [](const auto& r) { return r.enabled(); }, [](auto& r, bool v) { r.enabled(v); });
        f.template property<std::vector<Ptr<Material>>>(
            "sharedMaterials", [](const auto& r) { return SerializedMaterials(r); },
            [](auto& r, const std::vector<Ptr<Material>>& v) { SetSerializedMaterials(r, v); });
        f.template property<ShadowCastingMode>(
            "shadowCastingMode", [](const auto& r) { return r.shadowCastingMode(); },
            [](auto& r, ShadowCastingMode v) { r.shadowCastingMode(v); });
        f.template property<bool>(
            "receiveShadows", [](const auto& r) { return r.receiveShadows(); },
            [](auto& r, bool v) { r.receiveShadows(v); });
        f.template property<LightProbeUsage>(
            "lightProbeUsage", [](const auto& r) { return r.lightProbeUsage(); },
            [](auto& r, LightProbeUsage v) { r.lightProbeUsage(v); });
        f.template property<ReflectionProbeUsage>(
            "reflectionProbeUsage", [](const auto& r) { return r.reflectionProbeUsage(); },
            [](auto& r, ReflectionProbeUsage v) { r.reflectionProbeUsage(v); });
        f.template property<MotionVectorGenerationMode>(
            "motionVectorGenerationMode", [](const auto& r) { return r.motionVectorGenerationMode(); },
            [](auto& r, MotionVectorGenerationMode v) { r.motionVectorGenerationMode(v); });
        f.template property<bool>(
            "allowOcclusionWhenDynamic", [](const auto& r) { return r.allowOcclusionWhenDynamic(); },
            [](auto& r, bool v) { r.allowOcclusionWhenDynamic(v); });
        f.template property<bool>(
            "forceRenderingOff", [](const auto& r) { return r.forceRenderingOff(); },
            [](auto& r, bool v) { r.forceRenderingOff(v); });
        f.template property<std::string>(
            "sortingLayerName", [](const auto& r) { return r.sortingLayerName(); },
            [](auto& r, const std::string& v) { r.sortingLayerName(v); });
        f.template property<int32_t>(
            "sortingLayerID", [](const auto& r) { return r.sortingLayerID(); },
            [](auto& r, int32_t v) { r.sortingLayerID(v); });
        f.template property<int32_t>(
            "sortingOrder", [](const auto& r) { return r.sortingOrder(); }, [](auto& r, int32_t v) { r.sortingOrder(v); });
    }

    // ---- renderer use ----
    // The mesh a camera draws for this renderer (nullptr: nothing to draw).
    virtual const Mesh* drawMesh() const = 0;
    // Texture and colour the renderer puts over its material's _MainTex and _Color (sprites); none by default.
    virtual const Texture* mainTextureOverride() const { return nullptr; }
    virtual Color colorTint() const { return Color::white(); }
    // The matrix that localBounds() are in (the object's; a skinned renderer's root bone).
    virtual Matrix4x4 boundsMatrix() const { return localToWorldMatrix(); }
    // Frame number of the last draw (0: never).
    int32_t lastDrawnFrame = 0;
    // Set by static batching: the combined mesh, its root and, per material slot, the submesh to draw.
    Ptr<Mesh> staticBatchMesh_;
    Ptr<Transform> staticBatchRoot_;
    std::vector<int32_t> staticBatchSubmeshes_;
    // Index in the registry of enabled renderers (-1: not registered).
    int32_t registryIndex_ = -1;
    // The render pipeline's copy of the world bounds and of their bent form, with what they were made
    // from: the transform (by its change serial) and the local bounds; the bent form with the bend it was
    // made under (the pipeline's count of bend changes, 0: none yet).
    struct CullCache {
        const Transform* transform = nullptr;
        uint32_t serial = 0;
        Bounds local;
        Bounds world;
        Bounds bent;
        uint64_t bendEpoch = 0;
        bool valid = false;
    };
    CullCache cullCache_;

protected:
    explicit Renderer(RendererKind kind) : kind_(kind) {}
    // The local bounds the renderer's content has (the mesh's bounds, a sprite's rectangle).
    virtual Bounds contentBounds() const = 0;

private:
    RendererKind kind_;
    std::vector<Ptr<Material>> slots_;
    std::vector<Ptr<Material>> instances_;  // copies this renderer made and owns
    Bounds customBounds_;
    bool customLocalBounds_ = false;
    bool forceRenderingOff_ = false;
    ShadowCastingMode shadowCastingMode_ = ShadowCastingMode::On;
    bool receiveShadows_ = true;
    LightProbeUsage lightProbeUsage_ = LightProbeUsage::BlendProbes;
    ReflectionProbeUsage reflectionProbeUsage_ = ReflectionProbeUsage::BlendProbes;
    MotionVectorGenerationMode motionVectors_ = MotionVectorGenerationMode::Object;
    bool allowOcclusionWhenDynamic_ = true;
    int32_t sortingOrder_ = 0;
    int32_t sortingLayerID_ = 0;
    std::string sortingLayerName_ = "Default";

    bool IsInstance(const Material* m) const;
    Material* InstanceOf(size_t slot);
    // The material slots as templates hold them; setting puts the default material in empty slots.
    static std::vector<Ptr<Material>> SerializedMaterials(const Renderer& r);
    static void SetSerializedMaterials(Renderer& r, const std::vector<Ptr<Material>>& materials);
};

// The world-space box around a local box under a matrix.
Bounds TransformBounds(const Matrix4x4& m, const Bounds& local);

}  // namespace engine
