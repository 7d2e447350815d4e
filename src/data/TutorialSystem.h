#pragma once
// The tutorial system of the menu and the runs.
#include <cstdint>
#include <cstdio>

#include "core/Debuger.h"
#include "engine/object/Behaviour.h"

// The kinds of tutorial hints.
enum class TutorialType : int32_t { None = 0, CollectHammer = 3, Stunt = 5, CollectLetter = 6 };

// TODO(stub): the tutorials; the instance, cancelling them and the hints the input handlers ask for are
// here (each hint writes a debug line).
class TutorialSystem : public engine::Behaviour {
public:
    static TutorialSystem* instance() { return instance_; }
    void Awake() override { instance_ = this; }
    void OnDestroy() override {
        if (instance_ == this) instance_ = nullptr;
    }
    void CancelAllTutorials() {}

    // TODO(stub): shows the collectable hint of that type after the delay (seconds).
    void ShowCollectableInfoDelay(float delay, TutorialType type) {
        char line[96];
        std::snprintf(line, sizeof(line), "TutorialSystem.ShowCollectableInfoDelay(%g,%d)", static_cast<double>(delay),
                      static_cast<int32_t>(type));
        Debuger::Log(line);
    }
    // TODO(stub): the stunt tutorial.
    void StartStuntTutorial() { Debuger::Log("TutorialSystem.StartStuntTutorial()"); }

private:
    static inline TutorialSystem* instance_ = nullptr;
};
