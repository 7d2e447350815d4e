#pragma once
// What the host does for the game before the boot scene loads.

// Registers the game's component types with the engine's component registry (so that scenes and
// templates can name them), their execution orders (the main object runs first) and the project's layer
// names (content names layers, and layer masks, by name). It also readies the
// process-wide services the game expects at that point: until the boot sequence does it, it records the
// calling thread as the main thread and sets the session's error budget (Log::ExceptionsToLog = 10); and it
// hands the engine's logged exceptions to the crash reporter. Call it once, on the main thread, before the
// boot scene is made.
void RegisterGameComponents();
