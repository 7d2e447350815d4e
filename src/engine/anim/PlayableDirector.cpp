/*
 * Plays a timeline on the objects bound to its tracks. Step advances the time and handles the end,
 * Apply puts the tracks into their state at a time, and EmitBetween sends the signals of the
 * markers passed. Prepare gives each track of the asset its run state and comes before that state
 * is indexed. Play, Stop and a change of asset raise generation_, which Step, Apply and
 * EmitBetween compare after calling out, so that they quit when a callback restarted or stopped
 * the director. Release undoes what the tracks left on their objects.
 */
#include "engine/anim/PlayableDirector.h"

#include <algorithm>
#include <cmath>

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/SignalReceiver.h"
#include "engine/log/Log.h"
#include "engine/object/GameObject.h"
#include "engine/object/Transform.h"

namespace engine {

EnumTable<DirectorWrapMode> EnumNames(DirectorWrapMode) {
    static constexpr EnumEntry<DirectorWrapMode> kNames[] = {
        {"Hold", DirectorWrapMode::Hold}, {"Loop", DirectorWrapMode::Loop}, {"None", DirectorWrapMode::None}};
    return kNames;
}

EnumTable<DirectorUpdateMode> EnumNames(DirectorUpdateMode) {
    static constexpr EnumEntry<DirectorUpdateMode> kNames[] = {{"GameTime", DirectorUpdateMode::GameTime},
                                                               {"UnscaledGameTime", DirectorUpdateMode::UnscaledGameTime},
                                                               {"Manual", DirectorUpdateMode::Manual}};
    return kNames;
}

namespace {

// A binding may be a game object or one of its components; both lead to the game object. Null and
// other kinds of object give nullptr.
GameObject* ObjectOf(Object* o) {
    if (o == nullptr) return nullptr;
    if (auto* go = dynamic_cast<GameObject*>(o)) return go;
    if (auto* c = dynamic_cast<Component*>(o)) return c->gameObject();
    return nullptr;
}

}  // namespace

PlayableDirector::PlayableDirector() = default;

PlayableDirector::~PlayableDirector() { AnimationSystem::Remove(this); }

void PlayableDirector::OnEnable() {
    AnimationSystem::Add(this);
    // started_ is never reset here, so only the first enabling can start playback; enabling again
    // just rejoins the system.
    if (!started_) {
        started_ = true;
        if (playOnAwake_ && asset_) Play();
    }
}

void PlayableDirector::OnDisable() { AnimationSystem::Remove(this); }

void PlayableDirector::Start() {}

void PlayableDirector::playableAsset(TimelineAsset* asset) {
    if (asset == asset_.get()) return;
    // Has to run while asset_ is still the old asset: Release reaches the track handlers only when
    // prepared_ equals asset_.
    if (state_ == PlayState::Playing || prepared_ != nullptr) Release();
    asset_ = Ptr<TimelineAsset>(asset);
    prepared_ = nullptr;
    tracks_.clear();
    state_ = PlayState::Paused;
    ++generation_;
}

double PlayableDirector::duration() const {
    TimelineAsset* a = asset_.get();
    return a ? a->duration() : 0.0;
}

// Negative times become 0, but there is no upper limit here. Objects change only at the next Step
// or Evaluate.
void PlayableDirector::time(double seconds) { time_ = seconds < 0.0 ? 0.0 : seconds; }

// Run state, including bindings set per track, survives as long as the asset is the same and is
// dropped when it differs. The size check follows an asset whose number of tracks has changed.
void PlayableDirector::Prepare() {
    TimelineAsset* a = asset_.get();
    if (a != prepared_) {
        tracks_.clear();
        prepared_ = a;
    }
    if (a != nullptr && tracks_.size() != a->tracks.size()) tracks_.resize(a->tracks.size());
}

void PlayableDirector::Play() {
    if (!asset_) {
        Debug::LogWarning("PlayableDirector.Play: '" + gameObject()->name() + "' has no timeline");
        return;
    }
    if (state_ == PlayState::Playing) return;
    Prepare();
    state_ = PlayState::Playing;
    // Makes the first step include its starting time, so a marker exactly there is emitted. Later
    // steps leave out their start, which the step before already covered.
    fresh_ = true;
    looped_ = false;
    ++generation_;
    played.Invoke(this);
}

void PlayableDirector::Play(TimelineAsset* asset) {
    playableAsset(asset);
    Play();
}

void PlayableDirector::Pause() {
    if (state_ != PlayState::Playing) return;
    state_ = PlayState::Paused;
    paused.Invoke(this);
}

// Unlike Play, this leaves fresh_, looped_ and generation_ alone and raises no event, so a marker
// at the paused time is not emitted a second time.
void PlayableDirector::Resume() {
    if (state_ == PlayState::Playing || !asset_) return;
    Prepare();
    state_ = PlayState::Playing;
}

void PlayableDirector::Stop() {
    bool wasActive = state_ == PlayState::Playing || prepared_ != nullptr;
    // Release needs the tracks' saved state and bindings, so it comes before the reset. The
    // stopped event is raised last, when listeners already see the initial time and the paused
    // state.
    Release();
    state_ = PlayState::Paused;
    time_ = initialTime_;
    fresh_ = true;
    looped_ = false;
    ++generation_;
    if (wasActive) stopped.Invoke(this);
}

// Shows the current time in any play state, without advancing it or emitting markers.
void PlayableDirector::Evaluate() {
    if (!asset_) return;
    Prepare();
    Apply(time_);
}

// A binding set for the track itself wins over one stored under the track's name. With several
// stored under the same name, the first counts.
Object* PlayableDirector::BindingOf(size_t track) const {
    if (track < tracks_.size() && tracks_[track].hasBinding) return tracks_[track].binding.get();
    TimelineAsset* a = asset_.get();
    if (a == nullptr || track >= a->tracks.size()) return nullptr;
    const std::string& name = a->tracks[track].name;
    for (const auto& b : namedBindings_)
        if (b.track == name) return b.target.get();
    return nullptr;
}

void PlayableDirector::SetGenericBinding(const TrackAsset* track, Object* value) {
    TimelineAsset* a = asset_.get();
    if (a == nullptr || track == nullptr) return;
    Prepare();
    for (size_t i = 0; i < a->tracks.size(); ++i) {
        if (&a->tracks[i] != track) continue;
        tracks_[i].binding = Ptr<Object>(value);
        // Null removes the track's own binding, so BindingOf falls back to the named ones.
        tracks_[i].hasBinding = value != nullptr;
        return;
    }
    Debug::LogWarning("PlayableDirector.SetGenericBinding: the track '" + track->name + "' is not in the director's timeline");
}

Object* PlayableDirector::GetGenericBinding(const TrackAsset* track) const {
    TimelineAsset* a = asset_.get();
    if (a == nullptr || track == nullptr) return nullptr;
    for (size_t i = 0; i < a->tracks.size(); ++i)
        if (&a->tracks[i] == track) return BindingOf(i);
    return nullptr;
}

void PlayableDirector::SetReferenceValue(std::string_view id, Object* value) {
    for (auto& r : references_) {
        if (r.name == id) {
            r.value = Ptr<Object>(value);
            return;
        }
    }
    references_.push_back({std::string(id), Ptr<Object>(value)});
}

Object* PlayableDirector::GetReferenceValue(std::string_view id) const {
    for (const auto& r : references_)
        if (r.name == id) return r.value.get();
    return nullptr;
}

void PlayableDirector::Apply(double time) {
    TimelineAsset* a = asset_.get();
    if (a == nullptr) return;
    // A handler may call back into the director and stop it or swap its asset, which would leave a
    // and the track references stale. The check after the call ends the walk then.
    uint32_t generation = generation_;
    for (size_t i = 0; i < a->tracks.size() && i < tracks_.size(); ++i) {
        const TrackAsset& track = a->tracks[i];
        if (track.muted) continue;
        Object* binding = BindingOf(i);
        if (track.type == "Animation") {
            ApplyAnimation(i, binding, time);
        } else if (track.type == "Activation") {
            ApplyActivation(i, binding, time);
        } else if (track.type != "Signal") {
            // Signal tracks are left out because their markers depend on the range of time passed,
            // which EmitBetween handles, and not on a single time.
            const TimelineTrackHandler* h = FindTimelineTrackType(track.type);
            if (h != nullptr && h->evaluate) h->evaluate(*this, track, binding, time);
            if (generation != generation_ || asset_.get() != a) return;
        }
    }
}

void PlayableDirector::ApplyAnimation(size_t i, Object* binding, double time) {
    GameObject* go = ObjectOf(binding);
    TimelineAsset* a = asset_.get();
    if (go == nullptr || a == nullptr) return;
    const TrackAsset& track = a->tracks[i];
    TrackRun& run = tracks_[i];
    // Curves are resolved again only when the bound object or the number of clips changes, as
    // binding allocates and evaluating does not. A clip the asset cannot find keeps an empty
    // channel list.
    if (run.posedFor.get() != go || run.channels.size() != track.clips.size()) {
        run.pose.Bind(go->transform());
        run.channels.assign(track.clips.size(), {});
        for (size_t k = 0; k < track.clips.size(); ++k)
            if (AnimationClip* clip = a->FindClip(track.clips[k].clip)) run.pose.ResolveClip(*clip, run.channels[k]);
        run.posedFor = Ptr<Object>(go);
    }
    // The clip under the playhead; past a clip's end (with none under the playhead) the last one that
    // ended holds its last frame.
    int32_t chosen = -1;
    int32_t held = -1;
    for (size_t k = 0; k < track.clips.size(); ++k) {
        const TimelineClip& c = track.clips[k];
        // Clips cover [start, end). With clips at [0, 2) and [3, 5), time 2.5 holds the first and
        // time 3 picks the second. Where clips overlap, the later one in the list wins. Before the
        // first clip nothing is chosen and the object is left alone.
        if (time >= c.start && time < c.end()) chosen = static_cast<int32_t>(k);
        if (time >= c.end() && (held < 0 || c.end() >= track.clips[static_cast<size_t>(held)].end()))
            held = static_cast<int32_t>(k);
    }
    if (chosen < 0) chosen = held;
    if (chosen < 0) return;
    const TimelineClip& c = track.clips[static_cast<size_t>(chosen)];
    AnimationClip* clip = a->FindClip(c.clip);
    if (clip == nullptr) return;
    // With start 3, end 5, clipIn 0.5 and timeScale 2, time 4 gives 0.5 + 1 * 2 = 2.5. A looping
    // clip of length 2 then plays at 0.5, and one that does not loop stays at 2. Limiting time to
    // the clip's end freezes a held clip on its last frame.
    double inClip = c.clipIn + (std::min(time, c.end()) - c.start) * c.timeScale;
    float len = clip->length();
    float local = static_cast<float>(inClip);
    local = clip->isLooping() && len > 0.0f ? Mathf::Repeat(local, len) : Mathf::Clamp(local, 0.0f, len);
    run.pose.Begin();
    run.pose.BlendClip(*clip, run.channels[static_cast<size_t>(chosen)], local, 1.0f);
    run.pose.Commit();
}

void PlayableDirector::ApplyActivation(size_t i, Object* binding, double time) {
    GameObject* go = ObjectOf(binding);
    TimelineAsset* a = asset_.get();
    if (go == nullptr || a == nullptr) return;
    TrackRun& run = tracks_[i];
    // The active state is saved once per bound object, before the track first changes it, so that
    // Release can put back what was there before playback.
    if (!run.hasSaved || run.savedFor.get() != go) {
        run.savedActive = go->activeSelf();
        run.hasSaved = true;
        run.savedFor = Ptr<GameObject>(go);
    }
    bool inside = false;
    for (const auto& c : a->tracks[i].clips)
        if (time >= c.start && time < c.end()) inside = true;
    // Calls SetActive only on a change. Clip ends are exclusive, so at the exact end of the last
    // clip the object is already inactive.
    if (go->activeSelf() != inside) go->SetActive(inside);
}

void PlayableDirector::Release() {
    // The tracks of the asset are read only if the run state was prepared for that same asset.
    // Saved active states are restored either way, as they need only tracks_.
    TimelineAsset* a = prepared_ != nullptr && prepared_ == asset_.get() ? asset_.get() : nullptr;
    for (size_t i = 0; i < tracks_.size(); ++i) {
        TrackRun& run = tracks_[i];
        if (run.hasSaved) {
            if (GameObject* go = run.savedFor.get()) go->SetActive(run.savedActive);
            // Cleared so that the next playback saves the state afresh and a second Release does
            // not restore an old one.
            run.hasSaved = false;
        }
        if (a != nullptr && i < a->tracks.size()) {
            const TrackAsset& track = a->tracks[i];
            if (track.type != "Animation" && track.type != "Activation" && track.type != "Signal") {
                const TimelineTrackHandler* h = FindTimelineTrackType(track.type);
                if (h != nullptr && h->stop) h->stop(*this, track, BindingOf(i));
            }
        }
    }
}

void PlayableDirector::Emit(size_t track, const SignalEmitter& emitter) {
    SignalAsset* signal = emitter.signal.get();
    if (signal == nullptr) return;
    Object* binding = BindingOf(track);
    // A track without a binding signals the director's own object.
    GameObject* go = binding != nullptr ? ObjectOf(binding) : gameObject();
    if (go == nullptr) return;
    // A receiver's reaction may destroy the object or change its components, hence the walk by
    // index with a check before each step.
    Ptr<GameObject> alive(go);
    for (int32_t i = 0; alive && i < go->componentCount(); ++i)
        if (auto* receiver = dynamic_cast<SignalReceiver*>(go->GetComponentAtIndex(i))) receiver->OnNotify(signal);
}

void PlayableDirector::EmitBetween(double from, double to, bool includeFrom, bool firstRun) {
    TimelineAsset* a = asset_.get();
    if (a == nullptr) return;
    uint32_t generation = generation_;
    for (size_t i = 0; i < a->tracks.size(); ++i) {
        if (a->tracks[i].muted) continue;
        for (size_t m = 0; m < a->tracks[i].markers.size(); ++m) {
            const SignalEmitter& e = a->tracks[i].markers[m];
            if (looped_ && e.emitOnce) continue;
            // The range is (from, to], or [from, to] with includeFrom, so back-to-back steps emit
            // a marker on their shared boundary once.
            bool hit = includeFrom ? (e.time >= from && e.time <= to) : (e.time > from && e.time <= to);
            // When playback starts at 5, a retroactive marker at 3 is emitted in the first step,
            // although its time was never passed.
            if (!hit && firstRun && e.retroactive && e.time < from) hit = true;  // started past it
            if (!hit) continue;
            Emit(i, e);
            if (generation != generation_ || asset_.get() != a) return;
        }
    }
}

void PlayableDirector::Step(double deltaTime) {
    if (state_ != PlayState::Playing || !asset_) return;
    Prepare();
    uint32_t generation = generation_;
    double end = duration();
    double from = time_;
    double to = from + deltaTime;
    bool first = fresh_;
    // Cleared before any callback runs, so a Play called from one can set it again for the next
    // step.
    fresh_ = false;
    if (to < end) {
        time_ = to;
        Apply(to);
        // Signals go out after the tracks are applied, so receivers see the objects as they are at
        // the new time.
        if (generation == generation_) EmitBetween(from, to, first, first);
        return;
    }
    switch (wrapMode_) {
        case DirectorWrapMode::Hold:
            // The state stays Playing, so later steps keep applying the end. Their range (end,
            // end] is empty and repeats no marker.
            time_ = end;
            Apply(end);
            if (generation == generation_) EmitBetween(from, end, first, first);
            break;
        case DirectorWrapMode::Loop: {
            // A timeline without length would never bring the time below its end in the loop
            // further down.
            if (end <= 0.0) {
                time_ = 0.0;
                Apply(0.0);
                break;
            }
            // For length 2, a step of 5 from 1.5 aims at 6.5. It emits (1.5, 2], then [0, 2] twice
            // as the target drops to 4.5 and 2.5, and finally [0, 0.5]. The tracks are applied
            // once, at 0.5.
            EmitBetween(from, end, first, first);
            bool includeStart = false;
            while (to >= end && generation == generation_) {
                to -= end;
                // Set only after the first run's last markers went out, so emitOnce markers are
                // skipped from the second run on.
                looped_ = true;
                if (to >= end) EmitBetween(0.0, end, true, false);  // a whole run in one step
                includeStart = true;
            }
            if (generation != generation_) return;
            time_ = to;
            Apply(to);
            if (generation == generation_) EmitBetween(0.0, to, includeStart, false);
            break;
        }
        case DirectorWrapMode::None:
            time_ = end;
            Apply(end);
            if (generation == generation_) EmitBetween(from, end, first, first);
            // Stop resets the time and raises stopped, so it is skipped when a callback has
            // already restarted or stopped the director.
            if (generation == generation_) Stop();
            break;
    }
}

}  // namespace engine
