/*
 * Answers questions about a timeline's tracks and keeps the program-wide table of extra track
 * types. The built-in types are matched by name in outputs, which turns to the table for other
 * names, so a handler registered under a built-in name does not change the binding type reported
 * there.
 */
#include "engine/anim/Timeline.h"

#include <algorithm>
#include <memory>

#include "engine/anim/Animator.h"
#include "engine/anim/SignalReceiver.h"
#include "engine/object/GameObject.h"

namespace engine {

// With no set duration, a clip from 1 to 3 and a marker at 3.5 give 3.5. Muted tracks count too,
// and an empty timeline gives 0.
double TimelineAsset::duration() const {
    if (duration_ > 0.0) return duration_;
    double end = 0.0;
    for (const auto& t : tracks) {
        for (const auto& c : t.clips) end = std::max(end, c.end());
        for (const auto& m : t.markers) end = std::max(end, m.time);
    }
    return end;
}

AnimationClip* TimelineAsset::FindClip(std::string_view name) const {
    for (const auto& c : clips)
        if (c && c->name() == name) return c.get();
    return nullptr;
}

TrackAsset& TimelineAsset::AddTrack(std::string_view name, std::string_view type) {
    TrackAsset t;
    t.name = std::string(name);
    t.type = std::string(type);
    tracks.push_back(std::move(t));
    // The reference lasts until tracks grows again.
    return tracks.back();
}

namespace {

// Handlers sit behind unique_ptr, so pointers from FindTimelineTrackType stay valid when the list
// grows or a handler is replaced.
std::vector<std::pair<std::string, std::unique_ptr<TimelineTrackHandler>>>& Handlers() {
    static std::vector<std::pair<std::string, std::unique_ptr<TimelineTrackHandler>>> handlers;
    return handlers;
}

}  // namespace

void RegisterTimelineTrackType(std::string_view type, TimelineTrackHandler handler) {
    for (auto& h : Handlers()) {
        if (h.first == type) {
            *h.second = std::move(handler);
            return;
        }
    }
    Handlers().emplace_back(std::string(type), std::make_unique<TimelineTrackHandler>(std::move(handler)));
}

const TimelineTrackHandler* FindTimelineTrackType(std::string_view type) {
    for (const auto& h : Handlers())
        if (h.first == type) return h.second.get();
    return nullptr;
}

std::vector<PlayableBinding> TimelineAsset::outputs() const {
    std::vector<PlayableBinding> out;
    for (const auto& t : tracks) {
        PlayableBinding b;
        b.streamName = t.name;
        // Points into tracks, so adding tracks can invalidate earlier outputs.
        b.sourceObject = &t;
        if (t.type == "Animation")
            b.outputTargetType = &typeid(Animator);
        else if (t.type == "Activation")
            b.outputTargetType = &typeid(GameObject);
        else if (t.type == "Signal")
            b.outputTargetType = &typeid(SignalReceiver);
        else if (const TimelineTrackHandler* h = FindTimelineTrackType(t.type))
            b.outputTargetType = h->bindingType;
        out.push_back(std::move(b));
    }
    return out;
}

}  // namespace engine
