#pragma once
// Timelines: assets of tracks that a PlayableDirector plays against objects bound to the tracks.
//
// Track types:
//   "Animation"   clips sampled on the bound object (an object or an animator's object) while the
//                 director's time is inside them;
//   "Activation"  the bound game object is active while the time is inside one of the clips and inactive
//                 outside them (restored to its state from before when the director stops);
//   "Signal"      no clips, only markers; markers of any track send their signal to the SignalReceivers
//                 on the track's bound object (or, when the track has no binding, on the director's own
//                 object) when the time passes them;
//   other types registered by other modules (RegisterTimelineTrackType), such as the camera track of the
//   virtual cameras.
//
// As an asset (".asset"):
//   {"$type": "TimelineAsset", "name": "Podium", "duration": 6,
//    "clips": [{"name": "Wave", "length": 2, "curves": [...]}],
//    "tracks": [{"name": "Animation Track", "type": "Animation", "clips": [{"start": 0, "duration": 2, "clip": "Wave"}]},
//               {"name": "Signals", "type": "Signal", "markers": [{"time": 1.5, "signal": "Signals/Start.asset"}]}]}
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/Fields.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

class PlayableDirector;

// A signal: an asset that only stands for itself (emitters and receivers refer to the same asset).
class SignalAsset : public ScriptableObject {
public:
    SignalAsset() = default;
    explicit SignalAsset(std::string_view name) { this->name(name); }
    template <class F>
    static void Fields(F& f) {
        f.template property<std::string>(
            "name", [](const SignalAsset& s) { return s.name(); }, [](SignalAsset& s, const std::string& n) { s.name(n); });
    }
};

struct SignalEmitter {
    double time = 0.0;
    Ptr<SignalAsset> signal;
    bool retroactive = false;  // also sent when playback starts past it
    bool emitOnce = false;     // not sent again when the director loops

    template <class F>
    static void Fields(F& f) {
        f("time", &SignalEmitter::time)("signal", &SignalEmitter::signal)("retroactive", &SignalEmitter::retroactive)(
            "emitOnce", &SignalEmitter::emitOnce);
    }
};

struct TimelineClip {
    double start = 0.0;
    double duration = 0.0;
    double clipIn = 0.0;     // where in the animation clip it starts (seconds)
    double timeScale = 1.0;
    std::string clip;        // Animation tracks: name of one of the timeline's clips
    std::string reference;   // other track types: what the clip points at (see the track type)

    double end() const { return start + duration; }

    template <class F>
    static void Fields(F& f) {
        f("start", &TimelineClip::start)("duration", &TimelineClip::duration)("clipIn", &TimelineClip::clipIn)(
            "timeScale", &TimelineClip::timeScale)("clip", &TimelineClip::clip)("reference", &TimelineClip::reference);
    }
};

struct TrackAsset {
    std::string name;
    std::string type = "Animation";
    bool muted = false;
    std::vector<TimelineClip> clips;
    std::vector<SignalEmitter> markers;

    template <class F>
    static void Fields(F& f) {
        f("name", &TrackAsset::name)("type", &TrackAsset::type)("muted", &TrackAsset::muted)(
            "clips", &TrackAsset::clips)("markers", &TrackAsset::markers);
    }
};

// One output of a timeline: a track and the kind of object it wants bound.
struct PlayableBinding {
    std::string streamName;                          // the track's name
    const TrackAsset* sourceObject = nullptr;        // the track (the key of director bindings)
    const std::type_info* outputTargetType = nullptr;  // nullptr: the track takes no binding
};

class TimelineAsset : public ScriptableObject {
public:
    TimelineAsset() = default;
    explicit TimelineAsset(std::string_view name) { this->name(name); }

    std::vector<TrackAsset> tracks;
    std::vector<std::shared_ptr<AnimationClip>> clips;

    // The set duration, or (0) the end of the last clip or marker.
    double duration() const;
    void duration(double seconds) { duration_ = seconds < 0.0 ? 0.0 : seconds; }
    std::vector<PlayableBinding> outputs() const;
    AnimationClip* FindClip(std::string_view name) const;

    // Building in code.
    TrackAsset& AddTrack(std::string_view name, std::string_view type);

    template <class F>
    static void Fields(F& f) {
        f.template property<std::string>(
            "name", [](const TimelineAsset& t) { return t.name(); }, [](TimelineAsset& t, const std::string& n) { t.name(n); });
        f("duration", &TimelineAsset::duration_)("tracks", &TimelineAsset::tracks)("clips", &TimelineAsset::clips);
    }

private:
    double duration_ = 0.0;
};

// A track type of another module. evaluate runs whenever the director applies a time (playing,
// Evaluate); stop when the director stops (undo what evaluate did). binding is the track's bound object
// (nullptr when none).
struct TimelineTrackHandler {
    const std::type_info* bindingType = nullptr;
    std::function<void(PlayableDirector& director, const TrackAsset& track, Object* binding, double time)> evaluate;
    std::function<void(PlayableDirector& director, const TrackAsset& track, Object* binding)> stop;
};
void RegisterTimelineTrackType(std::string_view type, TimelineTrackHandler handler);
const TimelineTrackHandler* FindTimelineTrackType(std::string_view type);

}  // namespace engine
