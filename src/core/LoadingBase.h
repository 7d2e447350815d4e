#pragma once
// The boot object's component. Besides running the boot, it owns the engine log hook: the engine's own
// errors, failed assertions and exceptions reach the game's error report through HandleLog, under the
// error log's lock and within the same budget as the game's own errors.
#include <string>

#include "engine/log/Log.h"
#include "engine/object/Behaviour.h"

namespace Brisko::Base {

// TODO(stub): the boot sequence (InitLoad and its stages, progress, translations, consent, bundles,
// scenes, shader warm-up); at creation it will register HandleLog itself.
class LoadingBase : public engine::Behaviour {
public:
    // The engine's threaded log callback; any thread, called synchronously from the reporting call.
    //  - Error: under the error lock (2000 ms, else dropped); unless nested, reported within the budget,
    //    and then, when no settings object exists or sendBuiltInErrorsToCrashReporter is on, handed on to
    //    the engine's exception logger as an exception carrying the prefixed text (that exception comes
    //    back here while the lock is held and is dropped).
    //  - Assert, Exception: dropped while anyone holds the error lock; otherwise reported unless nested.
    //  - Warning, Log: ignored.
    static void HandleLog(const std::string& text, const std::string& stackTrace, engine::LogType type);
    // Reports one message within the budget; true when it reported or queued a report. On the main
    // thread it spends one unit of the budget (switching the crash reporter's exception capture off when
    // the budget reaches 0); on another thread it queues ("Thread <type>: <text>", stack trace) for the
    // main thread without touching the budget. An empty stack trace becomes "null " + the current stack.
    static bool HandleLog_SendToServer(const std::string& text, const std::string& stackTrace, engine::LogType type);
};

}  // namespace Brisko::Base

// Registers LoadingBase::HandleLog as the engine's threaded log callback, replacing any earlier one. The
// host calls it until the boot does so itself.
void InstallEngineLogHook();
