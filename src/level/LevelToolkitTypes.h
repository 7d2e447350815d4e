#pragma once
// Registers the level's scene toolkit by name: the movement patterns with their controller, path drawer
// and Bezier curves, the spinners, and the tile-layout assets and creator, so that scenes, templates and
// ".asset" documents can carry them. Idempotent; call on the main thread before the first load.
void RegisterLevelToolkitTypes();
