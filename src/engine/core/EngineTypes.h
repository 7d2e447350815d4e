#pragma once
// Registers every engine component and asset type by name, so that scenes, templates and ".asset"
// documents can name them. The host calls it once before the boot scene loads; calling it again does
// nothing.
namespace engine {

void RegisterEngineTypes();

}  // namespace engine
