/*
 * Makes a fresh copy of a cut-scene template on each call, starts the director found in the copy,
 * and returns that director as the caller's only handle on it, since nothing here keeps the copy.
 */
#include "runner/cameras/TimelineController.h"

#include "core/Log.h"
#include "engine/scene/Instantiate.h"

engine::PlayableDirector* TimelineController::PlayTimeline(const engine::GameObject* timelineTemplate) {
    if (timelineTemplate == nullptr) {
        Log::WriteError("PlayTimeline without a timeline object");
        return nullptr;
    }
    engine::GameObject* instance = engine::Instantiate(timelineTemplate);
    engine::PlayableDirector* director = instance != nullptr ? instance->GetComponentInChildren<engine::PlayableDirector>(true) : nullptr;
    if (director == nullptr) {
        Log::WriteError("No playable director in " + instance->name());
        return nullptr;
    }
    director->Play();
    return director;
}
