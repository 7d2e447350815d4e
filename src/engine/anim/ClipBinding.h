#pragma once
// How clip curves reach objects: float properties of components that clips may animate (registered in
// code, the allow-list of what data can drive), the channel table that players bind their clips to and
// blend into, and the firing of clip events.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/object/Component.h"
#include "engine/object/Ptr.h"

namespace engine {

class AnimationClip;
struct AnimationCurveBinding;
namespace detail {
enum class CurveChannel : uint8_t;  // AnimationClip.h
struct DecodedCurve;
}  // namespace detail
class GameObject;
class Transform;

namespace detail {
struct AnimatedProperty {
    std::string typeName;
    std::string property;
    Component* (*find)(GameObject& object) = nullptr;
    std::function<void(Component&, float)> set;
};
void AddAnimatedProperty(AnimatedProperty property);
const AnimatedProperty* FindAnimatedProperty(std::string_view typeName, std::string_view property);
}  // namespace detail

// Lets clips animate `property` of T's components under the type name `typeName` (the name clips use in
// their curves' "type"):  RegisterAnimatedProperty<CanvasGroup>("CanvasGroup", "alpha",
//                             [](CanvasGroup& g, float v) { g.alpha(v); });
template <class T>
void RegisterAnimatedProperty(std::string_view typeName, std::string_view property, std::function<void(T&, float)> set) {
    static_assert(std::is_base_of_v<Component, T>, "T must be a component");
    detail::AnimatedProperty p;
    p.typeName = std::string(typeName);
    p.property = std::string(property);
    p.find = [](GameObject& object) -> Component* { return object.GetComponent<T>(); };
    p.set = [set = std::move(set)](Component& c, float v) { set(static_cast<T&>(c), v); };
    detail::AddAnimatedProperty(std::move(p));
}

// The animated channels of one object tree. A player binds each curve of its clips once (Resolve), then
// per evaluation: Begin (every animated channel starts from its value at the time it was bound, the
// object's default pose; channels nobody animates keep their current values), Blend samples into it
// with weights, and Commit writes the result back. Binding allocates; evaluating does not.
class PoseTargets {
public:
    // Forgets every channel and binds from this root (nullptr: nothing binds).
    void Bind(Transform* root);
    Transform* root() const { return root_.get(); }
    // The channel of a curve, added on first use; -1 when its object or property is not there.
    int32_t Resolve(const AnimationCurveBinding& binding);
    // The channel of every curve of the clip, in curve order (each path of the clip looked up once).
    void ResolveClip(const AnimationClip& clip, std::vector<int32_t>& channels);
    // Between these two calls the hierarchy under the root stays as it is (an animator resolving all its
    // clips at once): each path is then looked up once for all the clips, not once per clip. The clips'
    // curves stay unchanged until EndBatch.
    void BeginBatch();
    void EndBatch();

    // What a batch bound on an object (the targets its paths found and the channels), to bind another
    // object of the same shape the same way.
    struct BatchRecord {
        static constexpr int32_t kMissing = -1;  // the path found nothing
        struct Path {
            std::string text;
            int32_t target = kMissing;
        };
        struct TargetRecord {
            bool has[4] = {false, false, false, false};
            int32_t channelOf[4][4] = {};
        };
        struct ChannelRecord {
            int32_t target = 0;
            detail::CurveChannel kind;
            uint8_t axis = 0;
        };
        std::vector<Path> paths;  // those that found nothing or a target; in no particular order
        int32_t rootTarget = -1;  // the root's target, if a curve animates the root
        std::vector<TargetRecord> targets;
        std::vector<ChannelRecord> channels;
    };
    // Before EndBatch: records the batch when it started on an empty binding (just after Bind) and bound
    // no property curves (what those find depends on components, not on paths). false: out is not usable.
    bool RecordBatch(BatchRecord& out) const;
    // Just after Bind: binds as the recorded batch did, each channel starting from this object's own
    // default pose. false (nothing bound) when a path finds something other than the record's: a missing
    // object, a found one that was missing, or two paths whose objects were one and now are two or the
    // reverse. The channels of each recorded clip are then those the batch gave it.
    bool BindAgain(const BatchRecord& record);
    int32_t channelCount() const { return static_cast<int32_t>(channels_.size()); }

    // The value a channel starts an evaluation from (NaN for properties, which cannot be read back).
    float defaultValue(int32_t channel) const;

    void Begin();
    // value NaN is skipped.
    void Blend(int32_t channel, float value, float weight);
    // Samples the clip at `time` (clip seconds, already wrapped or clamped) into its channels.
    void BlendClip(const AnimationClip& clip, const std::vector<int32_t>& channels, float time, float weight);
    // Writes the objects back: with writeDefaults every bound channel (those no sample reached return to
    // their default), else only the objects that a sample reached this evaluation.
    void Commit(bool writeDefaults = false);

private:
    using Kind = detail::CurveChannel;
    struct Channel {
        int32_t target;  // index into transforms_, or -1 for a property
        Kind kind;
        uint8_t axis;
        Ptr<Component> component;  // properties
        const detail::AnimatedProperty* property = nullptr;
        float defaultValue = 0.0f;  // transform channels: the value when bound
    };
    struct Target {
        Ptr<Transform> transform;
        bool has[4] = {false, false, false, false};  // position, euler, rotation, scale are animated
        bool touched = false;
        Vector3 position, euler, scale;
        Quaternion rotation;
        // The rotation written from Euler channels last time and those angles: while nobody else turns
        // the object, the angles are taken from here instead of being read back from the rotation.
        Quaternion writtenRotation;
        Vector3 writtenEuler;
        bool hasWritten = false;
        // The channel of each transform kind and axis on this object (-1: none yet), so that a binding
        // finds its shared channel without a walk of all channels.
        int32_t channelOf[4][4] = {{-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}, {-1, -1, -1, -1}};
    };
    // An object a path found (nullptr: none) and its target (-1 until a transform curve needs it).
    struct FoundPath {
        Transform* transform = nullptr;
        int32_t target = -1;
    };
    // A path's text (the clip's own) with its hash, as the batch keeps them.
    struct PathKey {
        std::string_view text;
        size_t hash;
        bool operator==(const PathKey& o) const { return hash == o.hash && text == o.text; }
    };
    struct PathKeyHash {
        size_t operator()(const PathKey& k) const { return k.hash; }
    };
    int32_t TargetOf(Transform* t);
    // The channel of one decoded curve whose path found `found`.
    int32_t ChannelOf(const AnimationCurveBinding& binding, const detail::DecodedCurve& curve, FoundPath& found);
    float& Slot(const Channel& c);

    Ptr<Transform> root_;
    FoundPath rootFound_;  // the root's own target
    bool inBatch_ = false;
    bool batchFromEmpty_ = false;     // the batch started with no channels or targets bound
    bool batchHasProperty_ = false;   // a property curve came within the batch
    // Within a batch: every path looked up so far (nodes of the map stay where they are).
    std::unordered_map<PathKey, FoundPath, PathKeyHash> batchPaths_;
    // Scratch of ResolveClip: what each path of the clip found, and outside a batch the entries themselves.
    std::vector<FoundPath*> clipPaths_;
    std::vector<FoundPath> clipFound_;
    std::vector<Transform*> againTargets_;  // scratch of BindAgain
    std::vector<Channel> channels_;
    std::vector<Target> targets_;
    std::vector<float> propertyValues_;  // per channel (only property channels use it)
    std::vector<uint8_t> propertyTouched_;
};

namespace detail {

// Calls the clip's events passed while its time went from `from` to `to` (clip seconds, unwrapped: a
// looping clip passes its events once per run, length apart). Going forwards the range is (from, to];
// with includeFrom it is [from, to], so events at a state's first instant are called. Backwards it is
// [to, from). Events go to receiver (its object and components). The walk stops when the receiver is
// destroyed or, when `generation` is given, when the value it points at changes (the player rebound). A
// name that no member of the object is registered under logs an error.
void FireClipEvents(const AnimationClip& clip, double from, double to, bool includeFrom, bool looping,
                    GameObject& receiver, const uint32_t* generation = nullptr);

}  // namespace detail

}  // namespace engine
