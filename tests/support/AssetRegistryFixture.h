// What the tests that run the asset registry over bundles of their own set up and take down: the main
// object's hidden error box, the main camera that runs the registry's late step, the built-in bundles
// opened from the cache folder the test wrote them to, and, at the end, all of it released again.
#pragma once

#include <functional>

class GeneralAssetsSettings;
namespace Brisko::Base {
class MainBase;
}
namespace engine {
class GameObject;
}

namespace test_support {

// A hidden error box for the main object: the loads report their failures there.
void GiveMainAnErrorBox(Brisko::Base::MainBase& main);

// The "Main Camera" object, its camera active, with the view matrix setter the registry's late step
// runs from.
engine::GameObject* CreateMainCamera();

// Opens the built-in bundles as the boot does, calling `frame` while the load runs, at most maxFrames
// times. True when the load has ended.
bool OpenBuiltinBundles(const std::function<void()>& frame, int maxFrames = 20);

// Whether the load queue holds the resources bundle.
bool BuiltinBundlesOpen();

// The resources bundle's general assets settings (the registry reads its paths from them).
GeneralAssetsSettings* BundledGeneralAssetsSettings();

// Ends the loads and routines, resets the engine, closes the bundles and forgets the cache folder.
void ReleaseAssetRegistry();

}  // namespace test_support
