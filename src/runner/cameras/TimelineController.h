#pragma once
// TimelineController: plays a cut-scene timeline object (a template with a playable director).
//
// Main thread only.
#include "engine/anim/PlayableDirector.h"
#include "engine/object/GameObject.h"

class TimelineController {
public:
    // Instantiates the template and plays its director; answers the director, or nullptr (logged) when
    // there is no template or it holds no director.
    // TODO(stub): the controller's own bindings of the timeline's tracks to the scene's cameras and
    // characters come with the menu character line-up; until then the template plays as it is.
    static engine::PlayableDirector* PlayTimeline(const engine::GameObject* timelineTemplate);
};
