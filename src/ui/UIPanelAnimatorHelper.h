#pragma once
// The open and close animation driver of a panel (on the panel's root or one of its direct children),
// the state callback that ends a close when the animator enters its state, and the small components
// panel templates use: HidePanel (animation events switch an object off), CanvasRaycastTarget (an
// invisible pointer target) and GUIPanelActions (layouts that grow out of the element that opened them).
//
// Open: at its first frame the driver writes panelAnimation to the integer parameter parameterName,
// unless SetCustomInt chose a value before. Close: with a timeline the timeline plays and the close ends
// after its duration of real time (also at time scale 0); otherwise the driver writes the chosen close
// value (0 when there is none) to closeParameterName and sets the trigger "CloseTrigger", and a non-zero
// value's animation must end in a state that carries UiPanelAnimatorStateCallback (or call
// AnimationFinished from an animation event). Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorStateInfo.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/StateMachineBehaviour.h"
#include "engine/math/Vector3.h"
#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

class UIPanelAnimatorHelper : public engine::Behaviour {
public:
    engine::Ptr<engine::Animator> animator;
    // When set, closing plays this timeline instead of an animator state.
    engine::Ptr<engine::PlayableDirector> CloseTimeline;
    // The integer parameter that selects the open animation, and the value written at the start.
    std::string parameterName = "PanelAnimation";
    int32_t panelAnimation = 0;
    bool openAnimationTriggered = false;
    // The integer parameter that selects the close animation, and the values to choose from.
    std::string closeParameterName = "CloseAnimation";
    std::vector<int32_t> closeAnimations;
    // Index into closeAnimations used unless randCloseAnimation draws one.
    int32_t closePanelAnimation = 0;
    bool randCloseAnimation = false;
    // A timeline close runs, with closeTimer seconds of real time left.
    bool closing = false;
    float closeTimer = 0.0f;

    // Chooses the open animation from code; only before the driver's first frame ("SetCustomInt <value>
    // called too late" afterwards).
    void SetCustomInt(int32_t value);
    // Starts the close animation; false when there is none and the panel is to be destroyed at once.
    bool PlayCloseAnimation();
    bool PlayTimelineCloseAnimation();
    // Ends the close of the nearest panel on this object or its parents.
    void AnimationFinished();
    void AnimationFinished(const engine::AnimatorStateInfo& stateInfo, int32_t layerIndex);

    void Start() override;
    void Update() override;

    template <class F>
    static void Fields(F& f) {
        using H = UIPanelAnimatorHelper;
        f("animator", &H::animator)("CloseTimeline", &H::CloseTimeline)("parameterName", &H::parameterName)(
            "panelAnimation", &H::panelAnimation)("closeParameterName", &H::closeParameterName)(
            "closeAnimations", &H::closeAnimations)("closePanelAnimation", &H::closePanelAnimation)(
            "randCloseAnimation", &H::randCloseAnimation);
    }
};

// Attached to an animator state: entering the state ends the close of the panel whose driver sits on the
// animated object.
class UiPanelAnimatorStateCallback : public engine::StateMachineBehaviour {
public:
    void OnStateEnter(engine::Animator* animator, const engine::AnimatorStateInfo& stateInfo, int32_t layerIndex) override;

    // The driver on the animated object, found at the first call.
    engine::Ptr<UIPanelAnimatorHelper> animatorHelper;
};

// Animation events of panel templates call DeActive to switch the component's own object off.
class HidePanel : public engine::Behaviour {
public:
    void DeActive();
};

// A UI graphic that draws nothing and only takes pointer raycasts (invisible touch areas).
class CanvasRaycastTarget : public engine::MaskableGraphic {
public:
    bool NeedsRebuild() const override { return false; }

protected:
    void OnPopulateMesh(engine::VertexHelper& vh) override;
};

// Layouts for panels that open at the element that caused them.
class GUIPanelActions : public engine::Behaviour {
public:
    static GUIPanelActions* instance() { return instance_; }

    // The first child of rectTransformCanvas gets the pivot of linkedItem's place in the canvas (nothing
    // without a linked item).
    void effect_ChangePivotPointToCaller(engine::Transform* linkedItem, engine::RectTransform* rectTransformCanvas);
    // objectPivotToChange gets the pivot of the point's place in the canvas.
    void effect_ChangePivotPointToCaller(const engine::Vector3& point, engine::RectTransform* rectTransformCanvas,
                                         engine::RectTransform* objectPivotToChange);

    void Awake() override;
    void OnDestroy() override;

private:
    static inline GUIPanelActions* instance_ = nullptr;
};
