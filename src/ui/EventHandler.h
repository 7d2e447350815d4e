#pragma once
// The UI input hub: turns an input identifier (Brisko::Input::ID) with its text argument and the raising
// transform into the game's reaction.
//
// Buttons queue their input (EventReceivedTarget); late in the frame the hub runs the handlers of the
// queued entries, at most maxUserInputsPerFrame per frame, and drops the rest. Queued input is refused
// while the press delay runs (inputPressDelay above 0; +infinity refuses until someone writes a finite
// value) or while an input blocker is registered. Code that must react at once calls DefaultBehaviour,
// which runs the handler within the call, without queue, delay, blockers or per-frame limit, but counts
// for the frame. BlockFrameEvents uses up the rest of the frame's allowance.
//
// The hub lives on the persistent main object. EventHandlerBase holds the machinery and the framework
// handlers; EventHandler registers the game's handlers when it starts (its table is the screens' own:
// screens/EventHandlerTable.cpp). Main thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object/Behaviour.h"
#include "engine/object/Ptr.h"
#include "engine/object/Transform.h"
#include "ui/InputID.h"

class EventHandlerBase : public engine::Behaviour {
public:
    using ID = Brisko::Input::ID;
    // A handler: the identifier, the text argument (may be empty) and the raising transform (may be null).
    using DBehaviour = std::function<void(ID id, const std::string& arg, engine::Transform* instance)>;

    // One queued input.
    struct CachedEvent {
        ID id = ID::None;
        std::string arg;
        engine::Ptr<engine::Transform> instance;
    };

    // One registered blocker: made from a transform (its instance id as id) or from a number.
    struct InputBlocker {
        engine::Ptr<engine::Transform> instance;
        int32_t id = 0;
        bool hasInstance = false;
    };

    // The handler table has a slot for every identifier from 0 to 144.
    static constexpr int32_t kHandlerCount = 145;
    // eventHandledThisFrame at this value marks the frame as blocked.
    static constexpr uint8_t kFrameBlocked = 255;

    // The hub, or nullptr while none exists.
    static EventHandlerBase* instance() { return instance_; }

    // ---- receiving ----
    // The entry buttons call: queues the input unless it is refused.
    void eventReceivedTarget(ID id, const std::string& arg, engine::Transform* target) { EventReceivedTarget(id, arg, target); }
    void eventReceived(ID id, const std::string& arg) { EventReceivedTarget(id, arg, nullptr); }
    virtual void EventReceivedTarget(ID id, const std::string& arg, engine::Transform* target);

    // Runs the handler of `id` at once: logs "Brisko.Input.ID oob <n>" for a number outside 0..144 and
    // returns; logs "handler is null <name>" when the slot is empty; otherwise counts the input for the
    // frame and calls the handler (then OnEventHandlerCalled). In both of the latter cases the touch
    // input handler's inputUsedForFrame is raised to 1 when it is 0 or less.
    void DefaultBehaviour(ID id, const std::string& arg, engine::Transform* instance);

    // No further queued input is dispatched in this frame (what is queued is dropped at the dispatch).
    void BlockFrameEvents() { eventHandledThisFrame = kFrameBlocked; }

    // ---- refusal ----
    // Why queued input is refused now ("inputPressDelay > 0", "inputBlockers (...)"); empty when accepted.
    std::string CheckForBlockInput(ID id, const std::string& arg, engine::Transform* target);
    bool IsInputBlocked();
    void BlockInput(engine::Transform* blockerInstance);
    void BlockInput(int32_t blockerId);
    void UnblockInput(engine::Transform* blockerInstance);
    void UnblockInput(int32_t blockerId);
    void ClearDestroyedRefInputBlockers();

    // ---- handlers ----
    // Whether a handler is registered; "Brisko.Input.ID oob <n>" and false outside 0..144.
    bool HaveHandler(ID id) const;
    // Fills the slot of `id` (registration code; an id outside 0..144 is logged and ignored).
    void SetHandler(ID id, DBehaviour handler);
    // The framework handlers of None and Button_Back, installed after the game's handlers.
    void SetHandlersBase();
    // Hooks for subclasses; the hub never consults them.
    virtual bool CheckWaitAction(ID, const std::string&, bool) { return false; }
    virtual bool CheckForNewTriggers(ID, const std::string&) { return false; }

    void Awake() override;
    void OnDestroy() override;
    void Update() override;
    void LateUpdate() override;

    template <class F>
    static void Fields(F& f) {
        f("maxUserInputsPerFrame", &EventHandlerBase::maxUserInputsPerFrame)("inputPressDelay",
                                                                             &EventHandlerBase::inputPressDelay);
    }

    // Handlers the late-frame dispatch may run in one frame.
    uint8_t maxUserInputsPerFrame = 1;
    // Seconds during which queued input is refused; counts down by the real frame time and keeps falling
    // below 0 (which still means no delay).
    float inputPressDelay = 0.75f;
    // Handlers run in the current frame (kFrameBlocked: blocked); 0 again after each frame's dispatch.
    uint8_t eventHandledThisFrame = 0;
    // Called after every handler that runs, with the same arguments (assigning replaces the subscriber).
    DBehaviour OnEventHandlerCalled;

protected:
    std::array<DBehaviour, kHandlerCount> handlers;
    std::vector<InputBlocker> inputblockers;
    std::vector<CachedEvent> cachedEventsList;

private:
    static inline EventHandlerBase* instance_ = nullptr;
};

class EventHandler : public EventHandlerBase {
public:
    static EventHandler* instance() { return instance_; }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Registers the game's handlers into the hub's slots (before SetHandlersBase).
    void SetHandlers();

private:
    static inline EventHandler* instance_ = nullptr;
};
