#include "engine/anim/ClipBinding.h"

#include <cmath>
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
std::vector<std::unique_ptr<AnimatedProperty>>& Properties() {
    static std::vector<std::unique_ptr<AnimatedProperty>> properties;
    return properties;
}
}  // namespace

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
    if (property.size() < 3 || property[property.size() - 2] != '.') return false;
    char c = property.back();
    if (c < 'w' || c > 'z') return false;
    axis = c == 'w' ? 3 : static_cast<uint8_t>(c - 'x');
    prefix = property.substr(0, property.size() - 2);
    return true;
}

}  // namespace

void PoseTargets::Bind(Transform* root) {
    root_ = Ptr<Transform>(root);
    lastPath_.clear();
    lastFound_ = nullptr;
    hasLastPath_ = false;
    batchPaths_.clear();
    lastBatchPath_ = nullptr;
    channels_.clear();
    targets_.clear();
    propertyValues_.clear();
    propertyTouched_.clear();
}

int32_t PoseTargets::TargetOf(Transform* t) {
    for (size_t i = 0; i < targets_.size(); ++i)
        if (targets_[i].transform.get() == t) return static_cast<int32_t>(i);
    Target target;
    target.transform = Ptr<Transform>(t);
    targets_.push_back(target);
    return static_cast<int32_t>(targets_.size() - 1);
}

int32_t PoseTargets::Resolve(const AnimationCurveBinding& binding) {
    Transform* root = root_.get();
    if (root == nullptr) return -1;
    Transform* t = root;
    int32_t* batchTarget = nullptr;
    if (!binding.path.empty() && binding.path != ".") {
        if (inBatch_) {
            // The curves of one object follow each other: most curves have the path of the one before.
            if (lastBatchPath_ == nullptr || lastBatchPathText_ != binding.path) {
                auto [found, inserted] = batchPaths_.try_emplace(std::string_view(binding.path));
                if (inserted) found->second.transform = root->Find(binding.path);
                lastBatchPath_ = &found->second;
                lastBatchPathText_ = found->first;
            }
            t = lastBatchPath_->transform;
            batchTarget = &lastBatchPath_->target;
        } else if (!hasLastPath_ || lastPath_ != binding.path) {
            t = root->Find(binding.path);
            // Remembered only while one clip's curves are resolved: the hierarchy can change between clips.
            if (inClip_) {
                lastPath_ = binding.path;
                lastFound_ = t;
                hasLastPath_ = true;
            }
        } else {
            t = lastFound_;
        }
    }
    if (t == nullptr) return -1;
    Channel channel{-1, Kind::Property, 0, {}, nullptr};
    if (binding.type.empty() || binding.type == "Transform") {
        std::string_view prefix;
        uint8_t axis = 0;
        if (!SplitAxis(binding.property, prefix, axis)) return -1;
        if (prefix == "localPosition" || prefix == "m_LocalPosition")
            channel.kind = Kind::Position;
        else if (prefix == "localEulerAngles" || prefix == "localEulerAnglesRaw")
            channel.kind = Kind::Euler;
        else if (prefix == "localRotation" || prefix == "m_LocalRotation")
            channel.kind = Kind::Rotation;
        else if (prefix == "localScale" || prefix == "m_LocalScale")
            channel.kind = Kind::Scale;
        else
            return -1;
        if (axis == 3 && channel.kind != Kind::Rotation) return -1;
        channel.axis = axis;
        switch (channel.kind) {
            case Kind::Position: channel.defaultValue = t->localPosition()[axis]; break;
            case Kind::Euler: channel.defaultValue = t->localEulerAngles()[axis]; break;
            case Kind::Rotation: channel.defaultValue = t->localRotation()[axis]; break;
            case Kind::Scale: channel.defaultValue = t->localScale()[axis]; break;
            case Kind::Property: break;
        }
        if (batchTarget != nullptr) {
            if (*batchTarget < 0) *batchTarget = TargetOf(t);
            channel.target = *batchTarget;
        } else {
            channel.target = TargetOf(t);
        }
        Target& target = targets_[static_cast<size_t>(channel.target)];
        target.has[static_cast<int>(channel.kind)] = true;
        int32_t& shared = target.channelOf[static_cast<int>(channel.kind)][axis];
        if (shared >= 0) return shared;
        shared = static_cast<int32_t>(channels_.size());
    } else {
        const detail::AnimatedProperty* property = detail::FindAnimatedProperty(binding.type, binding.property);
        if (property == nullptr) return -1;
        Component* component = property->find(*t->gameObject());
        if (component == nullptr) return -1;
        for (size_t i = 0; i < channels_.size(); ++i) {
            const Channel& c = channels_[i];
            if (c.kind == Kind::Property && c.property == property && c.component.get() == component)
                return static_cast<int32_t>(i);
        }
        channel.property = property;
        channel.component = Ptr<Component>(component);
    }
    channels_.push_back(channel);
    propertyValues_.push_back(0.0f);
    propertyTouched_.push_back(0);
    return static_cast<int32_t>(channels_.size() - 1);
}

void PoseTargets::ResolveClip(const AnimationClip& clip, std::vector<int32_t>& channels) {
    channels.clear();
    inClip_ = true;
    hasLastPath_ = false;
    for (const auto& binding : clip.curves()) channels.push_back(Resolve(binding));
    inClip_ = false;
    hasLastPath_ = false;
}

void PoseTargets::BeginBatch() {
    inBatch_ = true;
    batchPaths_.clear();
    lastBatchPath_ = nullptr;
}

void PoseTargets::EndBatch() {
    inBatch_ = false;
    batchPaths_.clear();
    lastBatchPath_ = nullptr;
}

void PoseTargets::Begin() {
    for (Target& t : targets_) {
        t.touched = false;
        Transform* tr = t.transform.get();
        if (tr == nullptr) continue;
        if (t.has[0]) t.position = tr->localPosition();
        if (t.has[1]) {
            const Quaternion& q = tr->localRotation();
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
        targets_[static_cast<size_t>(c.target)].touched = false;
    }
    for (auto& touched : propertyTouched_) touched = 0;
}

float& PoseTargets::Slot(const Channel& c) {
    Target& t = targets_[static_cast<size_t>(c.target)];
    t.touched = true;
    switch (c.kind) {
        case Kind::Position: return t.position[c.axis];
        case Kind::Euler: return t.euler[c.axis];
        case Kind::Rotation: return t.rotation[c.axis];
        case Kind::Scale:
        case Kind::Property: break;
    }
    return t.scale[c.axis];
}

float PoseTargets::defaultValue(int32_t channel) const {
    const Channel& c = channels_[static_cast<size_t>(channel)];
    return c.kind == Kind::Property ? std::numeric_limits<float>::quiet_NaN() : c.defaultValue;
}

void PoseTargets::Blend(int32_t channel, float value, float weight) {
    if (channel < 0 || channel >= static_cast<int32_t>(channels_.size()) || !(weight > 0.0f) || std::isnan(value)) return;
    size_t i = static_cast<size_t>(channel);
    const Channel& c = channels_[i];
    if (c.kind == Kind::Property) {
        // A property cannot be read back: the first sample of an evaluation stands as it is.
        float& slot = propertyValues_[i];
        slot = propertyTouched_[i] ? slot + (value - slot) * weight : value;
        propertyTouched_[i] = 1;
        return;
    }
    float& slot = Slot(c);
    slot += (value - slot) * (weight > 1.0f ? 1.0f : weight);
}

void PoseTargets::BlendClip(const AnimationClip& clip, const std::vector<int32_t>& channels, float time, float weight) {
    const auto& curves = clip.curves();
    size_t n = curves.size() < channels.size() ? curves.size() : channels.size();
    for (size_t i = 0; i < n; ++i)
        if (channels[i] >= 0) Blend(channels[i], curves[i].curve.Evaluate(time), weight);
}

void PoseTargets::Commit(bool writeDefaults) {
    for (Target& t : targets_) {
        if (!t.touched && !writeDefaults) continue;
        Transform* tr = t.transform.get();
        if (tr == nullptr) continue;
        if (t.has[0]) tr->localPosition(t.position);
        if (t.has[2])
            tr->localRotation(Quaternion::Normalize(t.rotation));
        else if (t.has[1]) {
            tr->localRotation(Quaternion::Euler(t.euler));
            t.writtenRotation = tr->localRotation();
            t.writtenEuler = t.euler;
            t.hasWritten = true;
        }
        if (t.has[3]) tr->localScale(t.scale);
    }
    for (size_t i = 0; i < channels_.size(); ++i) {
        if (!propertyTouched_[i]) continue;
        const Channel& c = channels_[i];
        if (Component* component = c.component.get()) c.property->set(*component, propertyValues_[i]);
    }
}

namespace detail {

void FireClipEvents(const AnimationClip& clip, double from, double to, bool includeFrom, bool looping,
                    GameObject& receiver, const uint32_t* generation) {
    const auto& events = clip.events();
    if (events.empty() || (from == to && !includeFrom)) return;
    Ptr<GameObject> alive(&receiver);
    const uint32_t expected = generation ? *generation : 0;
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
        if (to >= from) return (includeFrom ? at >= from : at > from) && at <= to;
        return at >= to && at < from;
    };
    auto timeOf = [&](const AnimationEvent& e) {
        double t = e.time;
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
            for (size_t i = events.size(); i-- > 0;) {
                if (inRange(timeOf(events[i]))) fire(events[i]);
                if (stopped()) return;
            }
        }
        return;
    }
    constexpr int64_t kMaxRuns = 64;  // a huge step calls the events of its last runs only
    int64_t k0 = static_cast<int64_t>(std::floor(from / len));
    int64_t k1 = static_cast<int64_t>(std::floor(to / len));
    if (to >= from) {
        if (k1 - k0 > kMaxRuns) k0 = k1 - kMaxRuns;
        for (int64_t k = k0; k <= k1; ++k) {
            double base = static_cast<double>(k) * len;
            for (const auto& e : events) {
                if (inRange(base + timeOf(e))) fire(e);
                if (stopped()) return;
            }
        }
    } else {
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
