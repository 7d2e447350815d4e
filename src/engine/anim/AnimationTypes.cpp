/*
 * Registers the animation components, asset types and event-callable members under the text names
 * by which data refers to them.
 */
#include "engine/anim/AnimationTypes.h"

#include <string_view>

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/Messages.h"
#include "engine/anim/PlayableDirector.h"
#include "engine/anim/SignalReceiver.h"
#include "engine/anim/Timeline.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/object/GameObject.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

// Later calls return at once, so the registrations run a single time however many callers there
// are. The names must match those in saved scenes and assets, so changing one breaks existing
// data.
void RegisterAnimationTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<Animator>("Animator");
    ComponentRegistry::Register<Animation>("Animation");
    ComponentRegistry::Register<PlayableDirector>("PlayableDirector");
    ComponentRegistry::Register<SignalReceiver>("SignalReceiver");
    ScriptableObject::Register<AnimationClip>("AnimationClip");
    ScriptableObject::Register<AnimatorController>("AnimatorController");
    ScriptableObject::Register<AnimatorOverrideController>("AnimatorOverrideController");
    ScriptableObject::Register<TimelineAsset>("TimelineAsset");
    ScriptableObject::Register<SignalAsset>("SignalAsset");

    // SetTrigger and ResetTrigger are overloaded; the cast selects the version taking a name,
    // which an event can supply as text.
    RegisterMessage<Animator>("SetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::SetTrigger));
    RegisterMessage<Animator>("ResetTrigger", static_cast<void (Animator::*)(std::string_view)>(&Animator::ResetTrigger));
    // Uses only the string parameter of the event, as the state to play.
    RegisterMessageHandler<Animator>("Play", [](Animator& a, const MessageArgument& m) { a.Play(m.stringValue); });
    // Registered on the object itself rather than a component.
    RegisterMessage<GameObject>("SetActive", &GameObject::SetActive);
}

}  // namespace engine
