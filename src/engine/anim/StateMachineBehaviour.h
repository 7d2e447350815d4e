#pragma once
// StateMachineBehaviour: game code attached to a state of an animator controller. Each animator that
// runs the controller gets its own instances. The animator calls OnStateEnter when the state starts
// (when a transition into it begins, or at once for a cut), OnStateUpdate on every update while the state
// is current or is being blended in, and OnStateExit when it has been left (when the transition out of
// it ends). The calls come from the animator's update, in the frame's animation phase.
//
// Controllers name behaviours by the name their class was registered under (the allow-list):
//   engine::StateMachineBehaviour::Register<ClosedCallback>("ClosedCallback");
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

namespace engine {

class Animator;
struct AnimatorStateInfo;

class StateMachineBehaviour {
public:
    using Factory = std::unique_ptr<StateMachineBehaviour> (*)();

    virtual ~StateMachineBehaviour() = default;

    virtual void OnStateEnter(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int32_t /*layerIndex*/) {}
    virtual void OnStateUpdate(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int32_t /*layerIndex*/) {}
    virtual void OnStateExit(Animator* /*animator*/, const AnimatorStateInfo& /*stateInfo*/, int32_t /*layerIndex*/) {}

    template <class T>
    static void Register(std::string_view name) {
        static_assert(std::is_base_of_v<StateMachineBehaviour, T>, "T must derive from StateMachineBehaviour");
        Add(name, [] { return std::unique_ptr<StateMachineBehaviour>(std::make_unique<T>()); });
    }
    // The factory registered under name, or nullptr.
    static Factory Find(std::string_view name);

private:
    static void Add(std::string_view name, Factory factory);
};

}  // namespace engine
