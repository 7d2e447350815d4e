#pragma once
// Who reads the log channel's messages (Log.h): the threaded callback's filter, and whether a message of a
// type would reach anyone at all, so that a caller can skip making a text nobody reads.
#include "engine/log/Log.h"

namespace engine::LogChannel {

// The threaded callback sees the messages down to leastSevere's severity (order in SetConsoleFilter;
// SetThreadedCallback sets it back to all).
void SetThreadedCallbackFilter(LogType leastSevere);
// The watchers see the messages down to leastSevere's severity (default: all); a test that counts what the
// game does the way the executable runs it (plain lines go nowhere without --verbose) narrows it.
void SetWatcherFilter(LogType leastSevere);
// Whether a message of that type would reach anyone: the console (enabled, and the type within its
// filter), a watcher, or the callback (within its filter). A message nobody reads is dropped before its
// text is copied.
bool Wanted(LogType type);

}  // namespace engine::LogChannel
