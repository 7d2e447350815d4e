/*
 * Turns the path, type and property names of animation curves into integer channels on the objects
 * below a root, mixes sampled values into a scratch pose and writes that pose back. Bind comes
 * first, then ResolveClip gives one channel index per curve; an evaluation then runs Begin, a
 * series of Blend or BlendClip calls, and Commit. Targets hold the scratch values of one
 * Transform, while channels name one axis of a target or one registered component property.
 * Resolving several clips between BeginBatch and EndBatch shares their path lookups, and
 * RecordBatch keeps the result so that BindAgain can repeat it on another object. FireClipEvents
 * stands apart and calls the events a time step passes over.
 */
#include "engine/anim/ClipBinding.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <memory>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Messages.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

namespace detail {

namespace {
// The list is built on first call, so a registration made during another file's static
// initialization finds it ready. Entries sit behind unique_ptr because channels keep raw pointers
// to them, which must survive the vector growing.
std::vector<std::unique_ptr<AnimatedProperty>>& Properties() {
    static std::vector<std::unique_ptr<AnimatedProperty>> properties;
    return properties;
}
}  // namespace

// Registering the same type and property again overwrites the entry in place, so channels already
// pointing at it use the new functions.
void AddAnimatedProperty(AnimatedProperty property) {
    for (auto& p : Properties()) {
        if (p->typeName == property.typeName && p->property == property.property) {
            *p = std::move(property);
            return;
        }
    }
    Properties().push_back(std::make_unique<AnimatedProperty>(std::move(property)));
}

const AnimatedProperty* FindAnimatedProperty(std::string_view typeName, std::string_view property) {
    for (auto& p : Properties())
        if (p->typeName == typeName && p->property == property) return p.get();
    return nullptr;
}

}  // namespace detail

namespace {

// "localPosition.x" -> (prefix "localPosition", axis 0); false when the text has no ".x/.y/.z/.w".
bool SplitAxis(std::string_view property, std::string_view& prefix, uint8_t& axis) {
    // Three characters is the shortest usable text, as in "a.x"; a bare ".x" has no prefix and is
    // refused.
    if (property.size() < 3 || property[property.size() - 2] != '.') return false;
    char c = property.back();
    if (c < 'w' || c > 'z') return false;
    // The letters w, x, y, z are adjacent character codes but w is the fourth component, so it
    // maps to 3 while x, y, z map to 0, 1, 2.
    axis = c == 'w' ? 3 : static_cast<uint8_t>(c - 'x');
    prefix = property.substr(0, property.size() - 2);
    return true;
}

bool IsRootPath(std::string_view path) { return path.empty() || path == "."; }

// The channel a curve's type and property name, and its axis.
detail::DecodedCurve DecodeChannel(const AnimationCurveBinding& binding) {
    using detail::CurveChannel;
    detail::DecodedCurve decoded;
    // An empty type counts as Transform. For another type only the kind is settled here; ChannelOf
    // looks the property up later, when there is an object to search for the component.
    if (!binding.type.empty() && binding.type != "Transform") {
        decoded.channel = CurveChannel::Property;
        return decoded;
    }
    std::string_view prefix;
    uint8_t axis = 0;
    if (!SplitAxis(binding.property, prefix, axis)) return decoded;
    CurveChannel channel = CurveChannel::None;
    if (prefix == "localPosition" || prefix == "m_LocalPosition")
        channel = CurveChannel::Position;
    else if (prefix == "localEulerAngles" || prefix == "localEulerAnglesRaw")
        channel = CurveChannel::Euler;
    else if (prefix == "localRotation" || prefix == "m_LocalRotation")
        channel = CurveChannel::Rotation;
    else if (prefix == "localScale" || prefix == "m_LocalScale")
        channel = CurveChannel::Scale;
    // Only a rotation has a fourth component. Letting "localPosition.w" through would index past
    // the three components of a vector.
    if (channel == CurveChannel::None || (axis == 3 && channel != CurveChannel::Rotation)) return decoded;
    decoded.channel = channel;
    decoded.axis = axis;
    return decoded;
}

// A transform channel's value as the object stands (its default pose when bound).
float DefaultValueOf(const Transform& t, detail::CurveChannel channel, uint8_t axis) {
    using detail::CurveChannel;
    switch (channel) {
        case CurveChannel::Position: return t.localPosition()[axis];
        case CurveChannel::Euler: return t.localEulerAngles()[axis];
        case CurveChannel::Rotation: return t.localRotation()[axis];
        case CurveChannel::Scale: return t.localScale()[axis];
        case CurveChannel::Property:
        case CurveChannel::None: break;
    }
    return 0.0f;
}

}  // namespace

namespace detail {

// Curves with paths "A", "B", "A" give two path entries and path indexes 0, 1, 0, so a path shared
// by many curves is searched for once. The map's keys view the text inside curves and are dropped
// on return.
void DecodeCurves(const std::vector<AnimationCurveBinding>& curves, DecodedCurves& out) {
    out.paths.clear();
    out.curves.clear();
    out.curves.reserve(curves.size());
    std::unordered_map<std::string_view, uint32_t> pathIndex;
    for (size_t i = 0; i < curves.size(); ++i) {
        const AnimationCurveBinding& binding = curves[i];
        // The size before the push is the index the new path is about to get.
        auto [found, inserted] = pathIndex.try_emplace(std::string_view(binding.path), static_cast<uint32_t>(out.paths.size()));
        if (inserted) {
            DecodedPath path;
            // The path's text is not copied: ResolveClip reads it back through this curve index,
            // so the decoded form is only usable with the same curve list.
            path.curve = static_cast<uint32_t>(i);
            path.hash = std::hash<std::string_view>{}(binding.path);
            path.root = IsRootPath(binding.path);
            out.paths.push_back(path);
        }
        DecodedCurve curve = DecodeChannel(binding);
        curve.path = found->second;
        out.curves.push_back(curve);
    }
}

}  // namespace detail

// Empties the channel list, so indexes handed out before this call no longer mean anything and
// clips must be resolved again. The root gets no target until a transform curve needs one.
void PoseTargets::Bind(Transform* root) {
    root_ = Ptr<Transform>(root);
    rootFound_ = FoundPath{root, -1};
    batchPaths_.clear();
    channels_.clear();
    targets_.clear();
    propertyValues_.clear();
    propertyTouched_.clear();
}

// Keeps one target per Transform, even when different paths lead to it; two would each write their
// own pose in Commit. Adding one can move the list, so references into targets_ must be taken
// after this call.
int32_t PoseTargets::TargetOf(Transform* t) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].transform.get() == t) return static_cast<int32_t>(i);
    Target target;
    target.transform = Ptr<Transform>(t);
    targets_.push_back(target);
    return static_cast<int32_t>(targets_.size() - 1);
}

// Resolves a single curve and returns -1 when it finds nothing to animate. It searches the path
// itself and neither reads nor fills the lookups of a batch.
int32_t PoseTargets::Resolve(const AnimationCurveBinding& binding) {
    Transform* root = root_.get();
    if (root == nullptr) return -1;
    if (IsRootPath(binding.path)) return ChannelOf(binding, DecodeChannel(binding), rootFound_);
    FoundPath found{root->Find(binding.path), -1};
    return ChannelOf(binding, DecodeChannel(binding), found);
}

int32_t PoseTargets::ChannelOf(const AnimationCurveBinding& binding, const detail::DecodedCurve& curve, FoundPath& found) {
    // What a property curve finds depends on components, which a record of the batch does not keep.
    if (curve.channel == Kind::Property && inBatch_) batchHasProperty_ = true;
    // The batch flag is set before this return on purpose: a property curve that finds nothing
    // here may find something on another object, so it too rules out a record.
    Transform* t = found.transform;
    if (t == nullptr || curve.channel == Kind::None) return -1;
    if (curve.channel != Kind::Property) {
        // The target is remembered with the path, so the path's later curves skip the search in
        // TargetOf.
        if (found.target < 0) found.target = TargetOf(t);
        const int kind = static_cast<int>(curve.channel);
        Target& target = targets_[static_cast<size_t>(found.target)];
        target.has[kind] = true;
        // Clips that animate the same axis of the same object get the same channel, which is what
        // makes their values blend with each other.
        int32_t& shared = target.channelOf[kind][curve.axis];
        if (shared >= 0) return shared;
        shared = static_cast<int32_t>(channels_.size());
        Channel channel{found.target, curve.channel, curve.axis, {}, nullptr};
        // Captured once, when the channel is first made. A clip resolved later that shares the
        // channel keeps this value, even if the object has moved since.
        channel.defaultValue = DefaultValueOf(*t, curve.channel, curve.axis);
        channels_.push_back(channel);
    } else {
        const detail::AnimatedProperty* property = detail::FindAnimatedProperty(binding.type, binding.property);
        if (property == nullptr) return -1;
        Component* component = property->find(*t->gameObject());
        if (component == nullptr) return -1;
        // Property channels are shared per component instance, so the same property on two objects
        // stays two channels.
        for (size_t i = 0; i < channels_.size(); ++i) {
            const Channel& c = channels_[i];
            if (c.kind == Kind::Property && c.property == property && c.component.get() == component)
                return static_cast<int32_t>(i);
        }
        // A property channel has no target, so its -1 must not reach Slot, which indexes targets_
        // with it.
        Channel channel{-1, Kind::Property, 0, Ptr<Component>(component), property};
        channels_.push_back(channel);
    }
    // Both lists grow for transform channels too, unused there, so that one channel index fits
    // channels_, propertyValues_ and propertyTouched_ alike.
    propertyValues_.push_back(0.0f);
    propertyTouched_.push_back(0);
    return static_cast<int32_t>(channels_.size() - 1);
}

// The result has one entry per curve in curve order, -1 where nothing was found; BlendClip pairs
// the two lists by position.
void PoseTargets::ResolveClip(const AnimationClip& clip, std::vector<int32_t>& channels) {
    const auto& curves = clip.curves();
    channels.clear();
    Transform* root = root_.get();
    if (root == nullptr) {
        channels.assign(curves.size(), -1);
        return;
    }
    const detail::DecodedCurves& decoded = *clip.decodedCurves();
    // Each path of the clip is looked up once (within a batch, once for all the clips).
    clipPaths_.clear();
    clipFound_.clear();
    // Sized before the loop because clipPaths_ keeps pointers to the elements, and growing the
    // vector would move them.
    if (!inBatch_) clipFound_.resize(decoded.paths.size());
    for (size_t p = 0; p < decoded.paths.size(); ++p) {
        const detail::DecodedPath& path = decoded.paths[p];
        const std::string& text = curves[path.curve].path;
        if (path.root) {
            clipPaths_.push_back(&rootFound_);
        } else if (inBatch_) {
            auto [found, inserted] = batchPaths_.try_emplace(PathKey{text, path.hash});
            // A failed search stays in the map as a null transform, so the next clip naming that
            // path does not search again.
            if (inserted) found->second.transform = root->Find(text);
            clipPaths_.push_back(&found->second);
        } else {
            clipFound_[p].transform = root->Find(text);
            clipPaths_.push_back(&clipFound_[p]);
        }
    }
    channels.reserve(curves.size());
    for (size_t i = 0; i < curves.size(); ++i) {
        const detail::DecodedCurve& curve = decoded.curves[i];
        channels.push_back(ChannelOf(curves[i], curve, *clipPaths_[curve.path]));
    }
}

void PoseTargets::BeginBatch() {
    inBatch_ = true;
    // A record numbers targets and channels from 0, so it can only describe a batch that started
    // with none.
    batchFromEmpty_ = channels_.empty() && targets_.empty();
    batchHasProperty_ = false;
    batchPaths_.clear();
}

// Has to run before EndBatch, which drops the lookups read here. On false, out is left empty.
bool PoseTargets::RecordBatch(BatchRecord& out) const {
    out = BatchRecord{};
    if (!inBatch_ || !batchFromEmpty_ || batchHasProperty_) return false;
    out.paths.reserve(batchPaths_.size());
    for (const auto& [key, found] : batchPaths_) {
        // A path that found an object no transform curve needed tells nothing.
        if (found.transform != nullptr && found.target < 0) continue;
        // Missing paths are recorded as well, because BindAgain must check that they are missing
        // on the new object too.
        out.paths.push_back({std::string(key.text), found.transform == nullptr ? BatchRecord::kMissing : found.target});
    }
    // Root curves bypass batchPaths_, so the root's target is recorded separately; it is -1 when
    // no transform curve needed the root.
    out.rootTarget = rootFound_.target;
    out.targets.resize(targets_.size());
    for (size_t i = 0; i < targets_.size(); ++i) {
        std::copy(std::begin(targets_[i].has), std::end(targets_[i].has), out.targets[i].has);
        for (int k = 0; k < 4; ++k)
            std::copy(std::begin(targets_[i].channelOf[k]), std::end(targets_[i].channelOf[k]), out.targets[i].channelOf[k]);
    }
    out.channels.resize(channels_.size());
    for (size_t i = 0; i < channels_.size(); ++i) out.channels[i] = {channels_[i].target, channels_[i].kind, channels_[i].axis};
    return true;
}

// Repeats a recorded binding on another root if its objects match. The checks work on
// againTargets_ and finish before targets or channels are filled, so after false the caller can
// still resolve clips in the usual way.
bool PoseTargets::BindAgain(const BatchRecord& record) {
    Transform* root = root_.get();
    if (root == nullptr || !channels_.empty() || !targets_.empty()) return false;
    const size_t targetCount = record.targets.size();
    againTargets_.assign(targetCount, nullptr);
    if (record.rootTarget >= 0) {
        if (static_cast<size_t>(record.rootTarget) >= targetCount) return false;
        againTargets_[static_cast<size_t>(record.rootTarget)] = root;
    }
    for (const BatchRecord::Path& path : record.paths) {
        Transform* t = root->Find(path.text);
        if (path.target == BatchRecord::kMissing) {
            // An object now exists where the recorded one had none, so its curves would need
            // channels the record does not hold.
            if (t != nullptr) return false;
            continue;
        }
        if (t == nullptr || path.target < 0 || static_cast<size_t>(path.target) >= targetCount) return false;
        // Several paths may share a target, but then they have to lead to the same object here as
        // well.
        Transform*& target = againTargets_[static_cast<size_t>(path.target)];
        if (target == nullptr)
            target = t;
        else if (target != t)
            return false;
    }
    // Every target needs an object, and no two may share one. If targets 0 and 1 both reached the
    // same Transform, the one-target-per-Transform rule of TargetOf would be broken.
    for (size_t i = 0; i < targetCount; ++i) {
        if (againTargets_[i] == nullptr) return false;
        for (size_t j = 0; j < i; ++j)
            if (againTargets_[j] == againTargets_[i]) return false;
    }
    targets_.resize(targetCount);
    for (size_t i = 0; i < targetCount; ++i) {
        Target& target = targets_[i];
        target.transform = Ptr<Transform>(againTargets_[i]);
        std::copy(std::begin(record.targets[i].has), std::end(record.targets[i].has), target.has);
        for (int k = 0; k < 4; ++k)
            std::copy(std::begin(record.targets[i].channelOf[k]), std::end(record.targets[i].channelOf[k]), target.channelOf[k]);
    }
    rootFound_.target = record.rootTarget;
    channels_.reserve(record.channels.size());
    for (const BatchRecord::ChannelRecord& c : record.channels) {
        Channel channel{c.target, c.kind, c.axis, {}, nullptr};
        // Defaults come from the new objects, since a matching hierarchy may stand in a different
        // pose.
        channel.defaultValue = DefaultValueOf(*againTargets_[static_cast<size_t>(c.target)], c.kind, c.axis);
        channels_.push_back(channel);
    }
    propertyValues_.assign(channels_.size(), 0.0f);
    propertyTouched_.assign(channels_.size(), 0);
    return true;
}

void PoseTargets::EndBatch() {
    inBatch_ = false;
    batchPaths_.clear();
}

// Starts an evaluation by loading the current pose and then putting the defaults over the animated
// axes. If only localPosition.x is animated, y and z go back in Commit as they were read here.
void PoseTargets::Begin() {
    for (Target& t : targets_) {
        t.touched = false;
        Transform* tr = t.transform.get();
        if (tr == nullptr) continue;
        if (t.has[0]) t.position = tr->localPosition();
        if (t.has[1]) {
            const Quaternion& q = tr->localRotation();
            // A quaternion does not tell which angles made it: a full turn and no turn look the
            // same. While the rotation is exactly what Commit last wrote, the angles written then
            // are reused, so axes without a curve do not jump to another equivalent triple.
            bool same = t.hasWritten && q.x == t.writtenRotation.x && q.y == t.writtenRotation.y &&
                        q.z == t.writtenRotation.z && q.w == t.writtenRotation.w;
            t.euler = same ? t.writtenEuler : q.eulerAngles();
        }
        if (t.has[2]) t.rotation = tr->localRotation();
        if (t.has[3]) t.scale = tr->localScale();
    }
    for (const Channel& c : channels_) {
        if (c.kind == Kind::Property) continue;
        Slot(c) = c.defaultValue;
        // Slot marks the target as touched, which storing a default must not count as, so the mark
        // is taken back.
        targets_[static_cast<size_t>(c.target)].touched = false;
    }
    for (auto& touched : propertyTouched_) touched = 0;
}

// Returns the scratch value behind a transform channel and marks its target for Commit. Not for
// property channels, whose values live in propertyValues_.
float& PoseTargets::Slot(const Channel& c) {
    Target& t = targets_[static_cast<size_t>(c.target)];
    t.touched = true;
    switch (c.kind) {
        case Kind::Position: return t.position[c.axis];
        case Kind::Euler: return t.euler[c.axis];
        case Kind::Rotation: return t.rotation[c.axis];
        case Kind::Scale:
        case Kind::Property:
        case Kind::None: break;
    }
    return t.scale[c.axis];
}

float PoseTargets::defaultValue(int32_t channel) const {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    // Blend ignores NaN, so blending a property's default leaves the property alone.
    return c.kind == Kind::Property ? std::numeric_limits<float>::quiet_NaN() : c.defaultValue;
}

// Moves the value gathered so far towards the new one, so the order of calls matters. From a
// default of 2, a value of 6 at weight 0.5 gives 4, then 10 at 0.25 gives 5.5. Written as !(weight
// > 0), the test also turns away a NaN weight.
void PoseTargets::Blend(int32_t channel, float value, float weight) {
    if (channel < 0 || channel >= static_cast<int32_t>(channels_.size()) || !(weight > 0.0f) || std::isnan(value)) return;
    size_t i = static_cast<size_t>(channel);
    const Channel& c = channels_[i];
    if (c.kind == Kind::Property) {
        // A property cannot be read back: the first sample of an evaluation stands as it is.
        float& slot = propertyValues_[i];
        // A first sample of 6 at weight 0.5 stays 6, as there is no earlier value to mix with; a
        // following 10 at 0.25 gives 7.
        slot = propertyTouched_[i] ? slot + (value - slot) * weight : value;
        propertyTouched_[i] = 1;
        return;
    }
    float& slot = Slot(c);
    slot += (value - slot) * (weight > 1.0f ? 1.0f : weight);
}

void PoseTargets::BlendClip(const AnimationClip& clip, const std::vector<int32_t>& channels, float time, float weight) {
    const auto& curves = clip.curves();
    // Stopping at the shorter list keeps a channel list of a different length from being read past
    // its end.
    size_t n = curves.size() < channels.size() ? curves.size() : channels.size();
    for (size_t i = 0; i < n; ++i)
        if (channels[i] >= 0) Blend(channels[i], curves[i].curve.Evaluate(time), weight);
}

// With writeDefaults, targets that no sample reached are written too and so return to the defaults
// Begin stored. Without it they are left alone.
void PoseTargets::Commit(bool writeDefaults) {
    for (Target& t : targets_) {
        if (!t.touched && !writeDefaults) continue;
        Transform* tr = t.transform.get();
        if (tr == nullptr) continue;
        if (t.has[0]) tr->localPosition(t.position);
        // When an object has both quaternion and Euler curves, the quaternion wins. Its components
        // were blended one by one, which does not keep unit length, hence the normalizing.
        if (t.has[2])
            tr->localRotation(Quaternion::Normalize(t.rotation));
        else if (t.has[1]) {
            tr->localRotation(Quaternion::Euler(t.euler));
            // Read back from the transform instead of kept from the calculation, because Begin
            // compares it exactly with what the transform returns.
            t.writtenRotation = tr->localRotation();
            t.writtenEuler = t.euler;
            t.hasWritten = true;
        }
        if (t.has[3]) tr->localScale(t.scale);
    }
    for (size_t i = 0; i < channels_.size(); ++i) {
        // Properties without a sample are skipped even with writeDefaults, as no default is known
        // for them.
        if (!propertyTouched_[i]) continue;
        const Channel& c = channels_[i];
        if (Component* component = c.component.get()) c.property->set(*component, propertyValues_[i]);
    }
}

namespace detail {

// Times run on across loops, not wrapped into the clip. Playing forwards covers the times after
// from up to and including to, plus from itself with includeFrom; playing backwards covers to
// inclusive up to, but not including, from.
void FireClipEvents(const AnimationClip& clip, double from, double to, bool includeFrom, bool looping,
                    GameObject& receiver, const uint32_t* generation) {
    const auto& events = clip.events();
    if (events.empty() || (from == to && !includeFrom)) return;
    Ptr<GameObject> alive(&receiver);
    const uint32_t expected = generation ? *generation : 0;
    // An event's handler may destroy the receiver or change the generation counter, so this is
    // asked after each event before anything else is used. The receiver is tested first, so the
    // counter is not read once it is gone.
    auto stopped = [&] { return !alive || (generation != nullptr && *generation != expected); };
    auto fire = [&](const AnimationEvent& e) {
        MessageArgument arg;
        arg.floatValue = e.floatParameter;
        arg.intValue = e.intParameter;
        arg.boolValue = e.intParameter != 0;
        arg.stringValue = e.stringParameter;
        if (SendMessageToObject(receiver, e.functionName, arg) == 0)
            Debug::LogError("animation event '" + e.functionName + "' of clip '" + clip.name() + "' on '" +
                            receiver.name() + "' has no receiver: no member of that name is registered");
    };
    const double len = clip.length();
    auto inRange = [&](double at) {
        // Leaving out from keeps neighbouring steps apart: with steps 0.2 to 0.5 and 0.5 to 0.8, a
        // time of 0.5 belongs to the first only.
        if (to >= from) return (includeFrom ? at >= from : at > from) && at <= to;
        return at >= to && at < from;
    };
    auto timeOf = [&](const AnimationEvent& e) {
        double t = e.time;
        // Event times outside the clip are pulled to its ends; otherwise a looping clip would test
        // them at a time belonging to another run.
        if (len > 0.0) t = t < 0.0 ? 0.0 : (t > len ? len : t);
        return t;
    };
    if (!looping || len <= 0.0) {
        if (to >= from) {
            for (const auto& e : events) {
                if (inRange(timeOf(e))) fire(e);
                if (stopped()) return;
            }
        } else {
            // Playing backwards walks the list from its end, so handlers are called in the reverse
            // of the forward order.
            for (size_t i = events.size(); i-- > 0;) {
                if (inRange(timeOf(events[i]))) fire(events[i]);
                if (stopped()) return;
            }
        }
        return;
    }
    constexpr int64_t kMaxRuns = 64;  // a huge step calls the events of its last runs only
    // Rounding down instead of towards zero puts negative times in the right run. With a length of
    // 2, a step from 3.5 to 4.5 covers runs 1 and 2, and an event at 0.25 is tested at 2.25 and
    // 4.25, of which only 4.25 is in range.
    int64_t k0 = static_cast<int64_t>(std::floor(from / len));
    int64_t k1 = static_cast<int64_t>(std::floor(to / len));
    if (to >= from) {
        // A step from run 0 to run 1000 starts at run 936, which bounds the number of calls after
        // a long stall.
        if (k1 - k0 > kMaxRuns) k0 = k1 - kMaxRuns;
        for (int64_t k = k0; k <= k1; ++k) {
            double base = static_cast<double>(k) * len;
            for (const auto& e : events) {
                if (inRange(base + timeOf(e))) fire(e);
                if (stopped()) return;
            }
        }
    } else {
        // The same limit for playing backwards, where the runs kept are again those nearest to the
        // end of the step.
        if (k0 - k1 > kMaxRuns) k0 = k1 + kMaxRuns;
        for (int64_t k = k0; k >= k1; --k) {
            double base = static_cast<double>(k) * len;
            for (size_t i = events.size(); i-- > 0;) {
                if (inRange(base + timeOf(events[i]))) fire(events[i]);
                if (stopped()) return;
            }
        }
    }
}

}  // namespace detail

}  // namespace engine
