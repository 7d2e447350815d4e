#pragma once
// AnimationClip: a length, a frame rate, whether a state playing it repeats, events at times, and curves
// over the clip's seconds that pose an object tree.
//
// A curve animates one channel of the object at `path` below the animated root ("" is the root itself;
// "Body/Arm" a grandchild by names):
//   type "Transform" (the default): property "localPosition.x" (.y, .z), "localScale.x" ..,
//     "localEulerAngles.x" .. (degrees) or "localRotation.x" (.y, .z, .w, a quaternion);
//   type <a registered component name>: a float property registered for that type
//     (RegisterAnimatedProperty, ClipBinding.h).
// An event calls the member registered under `functionName` (Messages.h) on the animated object and its
// components, with the event's parameters.
//
// As an asset (".asset"): {"$type": "AnimationClip", "name": "Run", "length": 0.8, "loop": true,
//   "events": [{"time": 0.4, "functionName": "Step", "intParameter": 1}],
//   "curves": [{"path": "Body", "property": "localPosition.y", "curve": {"keys": [...]}}]}
// Controllers and timelines also carry clips inline in the same form.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/AssetResolve.h"
#include "engine/assets/AssetType.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/math/AnimationCurve.h"
#include "engine/serialize/Fields.h"

namespace engine {

class GameObject;

struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    float floatParameter = 0.0f;
    int32_t intParameter = 0;
    std::string stringParameter;

    template <class F>
    static void Fields(F& f) {
        f("time", &AnimationEvent::time)("functionName", &AnimationEvent::functionName)(
            "floatParameter", &AnimationEvent::floatParameter)("intParameter", &AnimationEvent::intParameter)(
            "stringParameter", &AnimationEvent::stringParameter);
    }
};

struct AnimationCurveBinding {
    std::string path;
    std::string type = "Transform";
    std::string property;
    AnimationCurve curve;

    template <class F>
    static void Fields(F& f) {
        f("path", &AnimationCurveBinding::path)("type", &AnimationCurveBinding::type)(
            "property", &AnimationCurveBinding::property)("curve", &AnimationCurveBinding::curve);
    }
};

namespace detail {

// What a curve animates, read once from its texts: players bind the same clips on every new object, and
// then only map these to the objects found.
enum class CurveChannel : uint8_t { Position, Euler, Rotation, Scale, Property, None };
struct DecodedCurve {
    uint32_t path = 0;  // index into DecodedCurves::paths
    CurveChannel channel = CurveChannel::None;  // None: nothing a player can bind
    uint8_t axis = 0;                           // x, y, z, w (transform channels)
};
struct DecodedPath {
    uint32_t curve = 0;  // the first curve with this path (whose text it is)
    size_t hash = 0;     // of the text
    bool root = false;   // "" or ".": the animated root itself
};
struct DecodedCurves {
    std::vector<DecodedPath> paths;    // every path once, in the order of first use
    std::vector<DecodedCurve> curves;  // per curve
};
// Fills out from the curves (their path, type and property).
void DecodeCurves(const std::vector<AnimationCurveBinding>& curves, DecodedCurves& out);

}  // namespace detail

class AnimationClip : public ScriptableObject {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string_view name) { this->name(name); }

    // The length set on the clip, or, when none was set (0), the time of the last key of its curves.
    float length() const;
    void length(float seconds) { length_ = seconds < 0.0f ? 0.0f : seconds; }
    float frameRate() const { return frameRate_; }
    void frameRate(float fps) { frameRate_ = fps > 0.0f ? fps : 60.0f; }
    // Whether a state (or a legacy player in its default wrap mode) repeats the clip.
    bool isLooping() const { return loop_; }
    void isLooping(bool loop) { loop_ = loop; }
    // Legacy players: how the clip wraps when the player's own mode is Default (Default: once).
    WrapMode wrapMode() const { return wrapMode_; }
    void wrapMode(WrapMode mode) { wrapMode_ = mode; }

    // Events in time order.
    const std::vector<AnimationEvent>& events() const { return events_; }
    void events(std::vector<AnimationEvent> events);
    void AddEvent(AnimationEvent e);

    const std::vector<AnimationCurveBinding>& curves() const { return curves_; }
    // Sets (or, with an empty curve, removes) the curve of one channel.
    void SetCurve(std::string_view relativePath, std::string_view type, std::string_view property, AnimationCurve curve);
    void ClearCurves();
    bool empty() const { return curves_.empty(); }
    // Changes whenever the curves change, so players know to bind them again.
    uint32_t curvesVersion() const { return curvesVersion_; }
    // The curves' paths and channels decoded, made again (a new object) after the curves change (main
    // thread). Whoever keeps the pointer can tell by it whether the curves are still the ones decoded.
    const std::shared_ptr<const detail::DecodedCurves>& decodedCurves() const;

    // Poses root and the objects below it as the clip stands at `time` (clamped to the clip; wrapped when
    // the clip loops). No events are called.
    void SampleAnimation(GameObject* root, float time) const;

    template <class F>
    static void Fields(F& f) {
        f.template property<std::string>(
            "name", [](const AnimationClip& c) { return c.name(); },
            [](AnimationClip& c, const std::string& n) { c.name(n); });
        f("length", &AnimationClip::length_)("frameRate", &AnimationClip::frameRate_)("loop", &AnimationClip::loop_)(
            "wrapMode", &AnimationClip::wrapMode_);
        f.template property<std::vector<AnimationEvent>>(
            "events", [](const AnimationClip& c) { return c.events_; },
            [](AnimationClip& c, std::vector<AnimationEvent> e) { c.events(std::move(e)); });
        f.template property<std::vector<AnimationCurveBinding>>(
            "curves", [](const AnimationClip& c) { return c.curves_; },
            [](AnimationClip& c, std::vector<AnimationCurveBinding> curves) {
                c.curves_ = std::move(curves);
                ++c.curvesVersion_;
            });
    }

private:
    float length_ = 0.0f;
    float frameRate_ = 60.0f;
    bool loop_ = false;
    WrapMode wrapMode_ = WrapMode::Default;
    std::vector<AnimationEvent> events_;
    std::vector<AnimationCurveBinding> curves_;
    uint32_t curvesVersion_ = 1;
    mutable std::shared_ptr<const detail::DecodedCurves> decoded_;
    mutable uint32_t decodedVersion_ = 0;  // the curves version decoded_ was made from
};

// Clips carried by controllers and timelines: a JSON object is read into a clip owned by its holder; null
// leaves none. A clip asset (an imported model's "Models/Pib.glb/Super_Pib_Run.asset") is named by its
// path, or as {"asset": path, ...} whose other members are set over a copy of the asset's clip
// ({"asset": "...", "name": "Run", "loop": true}). A path that finds nothing warns and leaves an empty
// clip of the members given.
template <>
struct Codec<std::shared_ptr<AnimationClip>> {
    static void Read(std::shared_ptr<AnimationClip>& value, JsonValue json, ReadContext& ctx) {
        if (json.isNull()) {
            value.reset();
            return;
        }
        JsonValue asset = json.isString() ? json : json.find("asset");
        if (!json.isObject() && asset.missing()) return ctx.mismatch("clip object or clip asset path", json);
        const auto& table = FieldTable<AnimationClip>::Get();
        if (!asset.missing()) {
            std::string_view path;
            if (!asset.getString(path)) return ctx.mismatch("clip asset path", asset);
            const AssetType type = AssetType::Of<AnimationClip>();
            Object* found = ctx.assets ? ctx.assets->resolveAsset(path, type) : detail::ResolveAssetAnywhere(path, type);
            value = std::make_shared<AnimationClip>();
            if (auto* clip = dynamic_cast<AnimationClip*>(found))
                table.copy(*clip, *value);
            else
                ctx.warn("clip asset '" + std::string(path) + "' not found");
            if (!json.isObject()) return;
            json.forEachMember([&](std::string_view key, JsonValue v) {
                if (key == "asset" || key.starts_with('$')) return;
                const FieldInfo<AnimationClip>* field = table.find(key);
                if (!field) return ctx.unknownField(key);
                ReadContext::Scope scope(ctx, std::string_view(field->name()));
                field->read(*value, v, ctx);
            });
            return;
        }
        if (!value) value = std::make_shared<AnimationClip>();
        table.read(*value, json, ctx);
    }
    static void Write(const std::shared_ptr<AnimationClip>& value, JsonWriter out, WriteContext& ctx) {
        if (!value)
            out.setNull();
        else
            FieldTable<AnimationClip>::Get().write(*value, out, ctx);
    }
};

}  // namespace engine
