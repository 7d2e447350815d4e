#pragma once
// PlayableDirector: plays a timeline asset against the objects bound to its tracks. While playing, it
// advances in the frame's animation phase (after the animators, so a timeline's pose wins) by the
// scaled or unscaled frame time, or only by hand (Manual). At its end it holds the last frame (Hold),
// starts over (Loop) or stops (None: the time returns to initialTime and the tracks let go of their
// objects). Markers send their signals as the time passes them.
//
// Bindings pair tracks with objects. They can be authored by track name ("bindings": [{"track":
// "Animation Track", "target": "Figure"}] binds every track of that name) or set in code per track
// (SetGenericBinding with the track from the asset's outputs()). References (SetReferenceValue) name
// objects that clips of other track types point at. Main thread only.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/ClipBinding.h"
#include "engine/anim/Timeline.h"
#include "engine/core/Event.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/serialize/EnumNames.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

enum class PlayState : int32_t { Paused = 0, Playing = 1 };
enum class DirectorWrapMode : int32_t { Hold = 0, Loop = 1, None = 2 };
EnumTable<DirectorWrapMode> EnumNames(DirectorWrapMode);
enum class DirectorUpdateMode : int32_t { GameTime = 1, UnscaledGameTime = 2, Manual = 3 };
EnumTable<DirectorUpdateMode> EnumNames(DirectorUpdateMode);

class PlayableDirector : public Behaviour {
public:
    PlayableDirector();
    ~PlayableDirector() override;

    TimelineAsset* playableAsset() const { return asset_.get(); }
    void playableAsset(TimelineAsset* asset);

    double duration() const;
    double time() const { return time_; }
    // Moves the playhead (no signals are sent for what it jumps over; retroactive ones excepted when
    // playback starts).
    void time(double seconds);
    double initialTime() const { return initialTime_; }
    void initialTime(double seconds) { initialTime_ = seconds; }
    PlayState state() const { return state_; }
    DirectorWrapMode extrapolationMode() const { return wrapMode_; }
    void extrapolationMode(DirectorWrapMode mode) { wrapMode_ = mode; }
    DirectorUpdateMode timeUpdateMode() const { return updateMode_; }
    void timeUpdateMode(DirectorUpdateMode mode) { updateMode_ = mode; }
    bool playOnAwake() const { return playOnAwake_; }
    void playOnAwake(bool play) { playOnAwake_ = play; }

    void Play();
    void Play(TimelineAsset* asset);
    void Pause();
    void Resume();
    void Stop();
    // Applies the tracks at the current time, without advancing and without signals.
    void Evaluate();
    // Advances a playing director by deltaTime (what the frame step does; Manual directors call it).
    void Step(double deltaTime);

    void SetGenericBinding(const TrackAsset* track, Object* value);
    Object* GetGenericBinding(const TrackAsset* track) const;
    void ClearGenericBinding(const TrackAsset* track) { SetGenericBinding(track, nullptr); }
    void SetReferenceValue(std::string_view id, Object* value);
    Object* GetReferenceValue(std::string_view id) const;

    Event<PlayableDirector*> played;
    Event<PlayableDirector*> paused;
    Event<PlayableDirector*> stopped;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    struct NamedBinding {
        std::string track;
        Ptr<Object> target;
        template <class F>
        static void Fields(F& f) {
            f("track", &NamedBinding::track)("target", &NamedBinding::target);
        }
    };
    struct Reference {
        std::string name;
        Ptr<Object> value;
        template <class F>
        static void Fields(F& f) {
            f("name", &Reference::name)("value", &Reference::value);
        }
    };
    template <class F>
    static void Fields(F& f) {
        f.template property<Ptr<TimelineAsset>>(
            "playableAsset", [](const PlayableDirector& d) { return d.asset_; },
            [](PlayableDirector& d, Ptr<TimelineAsset> a) { d.playableAsset(a.get()); });
        f("playOnAwake", &PlayableDirector::playOnAwake_)("extrapolationMode", &PlayableDirector::wrapMode_)(
            "timeUpdateMode", &PlayableDirector::updateMode_)("initialTime", &PlayableDirector::initialTime_)(
            "bindings", &PlayableDirector::namedBindings_)("references", &PlayableDirector::references_);
    }

private:
    struct TrackRun {
        Ptr<Object> binding;  // set in code (wins over the named bindings)
        bool hasBinding = false;
        // Animation tracks: the pose of the bound object and the channels of each clip.
        PoseTargets pose;
        Ptr<Object> posedFor;
        std::vector<std::vector<int32_t>> channels;
        // Activation tracks: the bound object's state before playback.
        bool savedActive = false;
        bool hasSaved = false;
        Ptr<GameObject> savedFor;
    };

    void Prepare();  // sizes the per-track state for the asset
    Object* BindingOf(size_t track) const;
    void Apply(double time);
    void ApplyAnimation(size_t track, Object* binding, double time);
    void ApplyActivation(size_t track, Object* binding, double time);
    void Release();  // undoes what the tracks did
    void EmitBetween(double from, double to, bool includeFrom, bool firstRun);
    void Emit(size_t track, const SignalEmitter& emitter);

    Ptr<TimelineAsset> asset_;
    TimelineAsset* prepared_ = nullptr;
    std::vector<TrackRun> tracks_;
    std::vector<NamedBinding> namedBindings_;
    std::vector<Reference> references_;
    double time_ = 0.0;
    double initialTime_ = 0.0;
    PlayState state_ = PlayState::Paused;
    DirectorWrapMode wrapMode_ = DirectorWrapMode::None;
    DirectorUpdateMode updateMode_ = DirectorUpdateMode::GameTime;
    bool playOnAwake_ = true;
    bool started_ = false;
    bool fresh_ = true;     // the first step of a playback (markers at its start time are sent)
    bool looped_ = false;   // the playback has wrapped (emitOnce markers stay quiet)
    uint32_t generation_ = 0;  // grows on Play/Stop/asset change: a walk of signals stops
};

}  // namespace engine
