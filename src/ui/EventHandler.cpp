/*
 * Queues UI inputs, refuses them while a delay or a blocker is active, and runs their handlers
 * from a table indexed by identifier. EventReceivedTarget filters and appends; LateUpdate passes
 * the entries to DefaultBehaviour, then clears the queue and the frame's counter. Direct calls of
 * DefaultBehaviour raise the same counter, so they eat into what the queue may still run that
 * frame. At start the game's handlers are registered first and the framework's last.
 */
#include "ui/EventHandler.h"

#include <algorithm>

#include "core/Log.h"
#include "core/MainBase.h"
#include "core/StringExtensions.h"
#include "core/Tools.h"
#include "engine/object/GameObject.h"
#include "engine/serialize/EnumNames.h"
#include "ui/EventHandlers.h"
#include "ui/InputHandler.h"
#include "ui/UiCanvas_Popup.h"

namespace {

// The unsigned cast folds both bounds into one test: -1 becomes 4294967295 and fails just as 145
// does, while 0 to 144 pass.
bool InRange(Brisko::Input::ID id) {
    return static_cast<uint32_t>(id) < static_cast<uint32_t>(EventHandlerBase::kHandlerCount);
}

void LogOutOfRange(Brisko::Input::ID id) {
    Log::WriteError("Brisko.Input.ID oob " + std::to_string(static_cast<int32_t>(id)));
}

}  // namespace

// ---- EventHandlerBase ----

void EventHandlerBase::Awake() {
    instance_ = this;
    cachedEventsList.reserve(2);
}

void EventHandlerBase::OnDestroy() {
    // A hub that has been replaced must not clear its successor's pointer.
    if (instance_ == this) instance_ = nullptr;
}

void EventHandlerBase::Update() {
    // Real frame time: a paused game (time scale 0) still runs the delay out.
    inputPressDelay -= Brisko::Base::MainBase::unscaledDeltaTime;
}

// With a limit of 1 and three queued inputs that have handlers, the first runs and two are
// dropped. An entry with an empty slot is not counted, so the next one still gets its turn.
// kFrameBlocked is the largest uint8_t value, so no limit lets a blocked frame continue.
void EventHandlerBase::LateUpdate() {
    // The length is read again after every handler, so entries a handler appends can still be reached.
    for (size_t i = 0; i < cachedEventsList.size() && eventHandledThisFrame < maxUserInputsPerFrame; ++i) {
        CachedEvent entry = cachedEventsList[i];  // a handler may append and so move the list
        DefaultBehaviour(entry.id, entry.arg, entry.instance.get());
    }
    cachedEventsList.clear();
    eventHandledThisFrame = 0;
}

void EventHandlerBase::EventReceivedTarget(ID id, const std::string& arg, engine::Transform* target) {
    if (!CheckForBlockInput(id, arg, target).empty()) return;
    cachedEventsList.push_back(CachedEvent{id, arg, target});
}

void EventHandlerBase::DefaultBehaviour(ID id, const std::string& arg, engine::Transform* instance) {
    if (!InRange(id)) {
        LogOutOfRange(id);
        return;
    }
    const DBehaviour& handler = handlers[static_cast<size_t>(id)];
    if (handler) {
        // The marker must not be incremented: 255 + 1 wraps to 0 in a uint8_t and would reopen the
        // blocked frame.
        if (eventHandledThisFrame != kFrameBlocked) ++eventHandledThisFrame;
        DBehaviour call = handler;  // the handler may re-register its own slot
        call(id, arg, instance);
        if (OnEventHandlerCalled) {
            // Copied like the handler, because the listener may assign OnEventHandlerCalled while
            // it runs.
            DBehaviour listener = OnEventHandlerCalled;
            listener(id, arg, instance);
        }
    } else {
        Log::WriteError("handler is null " + engine::EnumToString(id));
    }
    // The touch that caused this input is not also taken as a game or menu action.
    if (Brisko::Input::InputHandlerBase* input = Brisko::Input::InputHandlerBase::instance()) {
        if (input->inputUsedForFrame <= 0) input->inputUsedForFrame = 1;
    }
}

std::string EventHandlerBase::CheckForBlockInput(ID, const std::string&, engine::Transform*) {
    if (inputPressDelay > 0.0f) return "inputPressDelay > 0";
    if (inputblockers.empty()) return {};
    ClearDestroyedRefInputBlockers();
    // Even when every blocker was just removed, this input is still refused (the next one passes).
    std::string reason = "inputBlockers (";
    for (size_t i = 0; i < inputblockers.size(); ++i) {
        if (i > 0) reason += ", ";
        const InputBlocker& blocker = inputblockers[i];
        // The name can be read because blockers with a destroyed transform were removed above; a
        // number blocker has no transform and shows its id.
        reason += blocker.hasInstance ? blocker.instance->gameObject()->name() : std::to_string(blocker.id);
    }
    reason += ")";
    return reason;
}

// With one blocker left whose transform is gone, this cleans the list and answers false, whereas
// CheckForBlockInput would still refuse that one input.
bool EventHandlerBase::IsInputBlocked() {
    if (inputPressDelay > 0.0f) return true;
    if (inputblockers.empty()) return false;
    ClearDestroyedRefInputBlockers();
    return !inputblockers.empty();
}

// Blocks are not counted: a transform that blocks twice has one entry, and a single UnblockInput
// lifts it.
void EventHandlerBase::BlockInput(engine::Transform* blockerInstance) {
    engine::Ptr<engine::Transform> ref(blockerInstance);
    if (!ref) return;
    for (const InputBlocker& b : inputblockers)
        if (b.hasInstance && b.instance.get() == blockerInstance) return;
    inputblockers.push_back(InputBlocker{ref, blockerInstance->GetInstanceID(), true});
}

// The number is also compared with the instance ids of transform blockers, so an equal number adds
// no entry here, and UnblockInput with that number can remove a transform's entry.
void EventHandlerBase::BlockInput(int32_t blockerId) {
    for (const InputBlocker& b : inputblockers)
        if (b.id == blockerId) return;
    inputblockers.push_back(InputBlocker{{}, blockerId, false});
}

void EventHandlerBase::UnblockInput(engine::Transform* blockerInstance) {
    engine::Ptr<engine::Transform> ref(blockerInstance);
    if (!ref) return;
    auto it = std::find_if(inputblockers.begin(), inputblockers.end(), [&](const InputBlocker& b) {
        return b.hasInstance && b.instance.get() == blockerInstance;
    });
    if (it != inputblockers.end()) inputblockers.erase(it);
}

void EventHandlerBase::UnblockInput(int32_t blockerId) {
    auto it = std::find_if(inputblockers.begin(), inputblockers.end(),
                           [&](const InputBlocker& b) { return b.id == blockerId; });
    if (it != inputblockers.end()) inputblockers.erase(it);
}

void EventHandlerBase::ClearDestroyedRefInputBlockers() {
    // hasInstance tells a blocker whose transform has been destroyed from one made from a number,
    // whose instance is empty from the start and which must stay until it is unblocked.
    std::erase_if(inputblockers, [](const InputBlocker& b) { return b.hasInstance && !b.instance; });
}

bool EventHandlerBase::HaveHandler(ID id) const {
    if (!InRange(id)) {
        LogOutOfRange(id);
        return false;
    }
    return static_cast<bool>(handlers[static_cast<size_t>(id)]);
}

void EventHandlerBase::SetHandler(ID id, DBehaviour handler) {
    if (!InRange(id)) {
        LogOutOfRange(id);
        return;
    }
    handlers[static_cast<size_t>(id)] = std::move(handler);
}

void EventHandlerBase::SetHandlersBase() {
    // A handler found in the slot is logged and then replaced. A second call would therefore log
    // as well, since the first one filled both slots.
    if (handlers[static_cast<size_t>(ID::None)]) Log::WriteError("Brisko.Input.ID.None handler set from project");
    SetHandler(ID::None, [](ID, const std::string& arg, engine::Transform* instance) {
        Log::WriteError("Input.ID.None. arg " + stringExtensions::ToStringQuoted(arg) + " instance " +
                        Tools::getFullPath(instance));
    });
    if (handlers[static_cast<size_t>(ID::Button_Back)])
        Log::WriteError("Brisko.Input.ID.Button_Back handler set from project");
    // The device back key's behaviour; the catcher behind a panel passes the panel's number, unread.
    SetHandler(ID::Button_Back, [](ID, const std::string&, engine::Transform*) {
        if (Brisko::Base::MainBase* main = Brisko::Base::MainBase::instance()) main->HandleEscapeButton();
    });
}

// ---- EventHandler ----

void EventHandler::Awake() {
    EventHandlerBase::Awake();
    // This pointer is separate from the base's, which the base call has just set; one object
    // answers both instance() functions.
    instance_ = this;
}

void EventHandler::Start() {
    SetHandlers();
    SetHandlersBase();
}

void EventHandler::OnDestroy() {
    if (instance_ == this) instance_ = nullptr;
    EventHandlerBase::OnDestroy();
}

// ---- the helpers of the handlers ----

namespace input_handlers {

UiCanvas_Popup* TopPopup() { return OpenScreen<UiCanvas_Popup>(Brisko::Base::GUIPANEL::UiCanvas_Popup); }

// "+5" is read as "5". "+-5" keeps its plus, because stripping it would leave "-5", a valid
// number.
bool ParseNumber(std::string_view text, int32_t& out) {
    // The platform's integer reading: an optional sign, then digits only.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    return stringExtensions::TryParseWhole(text, out);
}

// "7,12,3" gives 7 and 12, the third part being ignored; "7" gives 7 and -1 without a log entry
// for the absent number.
void ParseTwoNumbers(std::string_view text, int32_t& first, int32_t& second) {
    first = -1;
    second = -1;
    const size_t comma = text.find(',');
    const std::string_view a = text.substr(0, comma);
    if (!ParseNumber(a, first)) {
        Log::WriteError("int.TryParse failed");
        // Set again so that the result does not depend on what a failed parse leaves behind.
        first = -1;
    }
    if (comma == std::string_view::npos) return;
    std::string_view b = text.substr(comma + 1);
    b = b.substr(0, b.find(','));
    if (!ParseNumber(b, second)) {
        Log::WriteError("int.TryParse failed");
        second = -1;
    }
}

}  // namespace input_handlers
