// Loading a bundle from its file and every asset in it: configuration assets, templates, scenes as
// documents, images, sounds and texts, through the same paths the game takes.
#include <string>

#include "FuzzSupport.h"
#include "FuzzTarget.h"
#include "engine/assets/AssetBundle.h"
#include "engine/assets/Hash128.h"
#include "engine/core/Memory.h"

TIBBO_FUZZ_TARGET(bundle_load) {
  tibbo::fuzz::RegisterTypesOnce();
  static const tibbo::fuzz::ScratchFile file("bundleresources");
  std::string bytes(tibbo::fuzz::AsText(data, size));
  if (bytes.size() >= 16) {
    engine::Hash128 hash = engine::Hash128::Compute(bytes.data(), bytes.size() - 16);
    bytes.replace(bytes.size() - 16, 16, reinterpret_cast<const char*>(hash.bytes), 16);
  }
  file.write(bytes);
  engine::AssetBundle* bundle = engine::AssetBundle::LoadFromFile(file.path());
  if (!bundle) return;
  bundle->LoadAllAssets();
  for (const std::string& scene : bundle->GetAllScenePaths()) bundle->LoadDocument(scene);
  bundle->Unload(true);
  engine::UnloadUnusedAssets();
}
