#pragma once
// The project's layer names: layers 8 to 20, after the engine's built-in 0 to 5. The host registers them
// before the game starts; Gval looks them up by name afterwards.
void RegisterProjectLayers();
