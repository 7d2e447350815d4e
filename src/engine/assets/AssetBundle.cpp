/*
 * Opens bundle files, turns their entries into engine objects on first request and keeps one
 * object per entry. Adopt places each open bundle in a shared registry, which owns it. The
 * synchronous, asynchronous and load-all paths meet in Materialize, which fills the entry's slot
 * or returns what is already there. Assets that refer to others resolve them through a
 * BundleAssetResolver, which may call back into LoadAsset. Unload empties the slots but moves the
 * storage to the registry, where it waits for the unloading of unused assets.
 */
#include "engine/assets/AssetBundle.h"

#include <algorithm>
#include <utility>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetDecode.h"
#include "engine/assets/AssetLoader.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetResolve.h"
#include "engine/assets/ScriptableObject.h"
#include "engine/assets/TextAsset.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Memory.h"
#include "engine/log/Log.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/ObjectBuilder.h"

namespace engine {

// What a bundle keeps per entry once it was loaded.
struct AssetBundle::Slot {
  Ptr<Object> main;                // the default object
  std::shared_ptr<Object> owned;   // its storage, for objects the bundle owns (not object trees)
  Ptr<Sprite> sprite;              // images: the sprite over the whole image
  std::shared_ptr<Sprite> ownedSprite;
};

namespace {

struct Registry {
  std::vector<std::unique_ptr<AssetBundle>> bundles;  // open bundles, in load order
  // Closed bundles and the assets they let go of: kept so that pointers held elsewhere stay valid.
  std::vector<std::unique_ptr<AssetBundle>> closed;
  std::vector<std::shared_ptr<Object>> released;
};

// Never destroyed: the objects it holds must not outlive the engine's object table at exit.
Registry& registry() {
  // The lambda runs once, on first use. Its callback calls registry() again, so it must not run
  // before this initializer has returned: entering a static's initialization recursively is
  // undefined.
  static Registry& r = *[] {
    auto* fresh = new Registry();
    // Frees what closed bundles left behind once nothing can reach it.
    UnusedAssetUnloaders().Add([] {
      Registry& reg = registry();
      // Assets that outlived their bundle, as after Unload(false), stay here until a later pass
      // finds them destroyed.
      std::erase_if(reg.released, [](const std::shared_ptr<Object>& o) { return !o->isAlive(); });
      reg.closed.clear();
    });
    return fresh;
  }();
  return r;
}

std::string describe(const BundleFile& file, size_t index) { return file.entry(index).path; }

}  // namespace

namespace detail {

Object* BundleAssetResolver::resolveAsset(std::string_view path, const AssetType& type) {
  if (Primitives::IsBuiltinPath(path)) return ResolveBuiltinAsset(path, type);
  // The referring asset's own bundle goes before other bundles, so a path present in several
  // resolves locally. Once the bundle contains the path its answer is final, even if the load
  // fails and gives null.
  if (bundle_ && bundle_->isAlive() && bundle_->Contains(path)) return bundle_->LoadAsset(path, type);
  return ResolveAssetAnywhere(path, type);
}

Object* ResolveBuiltinAsset(std::string_view path, const AssetType& type) {
  Object* builtin = Primitives::FindBuiltin(path);
  return builtin ? type.pick(builtin) : nullptr;
}

Object* ResolveAssetInBundles(std::string_view path, const AssetType& type) {
  // The earliest loaded bundle that contains the path wins. Unlisted bundles are searched as well,
  // unlike in Find.
  for (auto& b : registry().bundles) {
    if (b->isAlive() && b->Contains(path)) return b->LoadAsset(path, type);
  }
  return nullptr;
}

}  // namespace detail

// The name is read before file is moved, because the base is initialized first. Sizing slots_
// through file_ needs file_ to be declared before slots_. Slots start out null, one for each entry
// of the file.
AssetBundle::AssetBundle(std::shared_ptr<const BundleFile> file)
    : Object(file->name()), file_(std::move(file)), slots_(file_->entryCount()) {}

// Defined here because destroying the slots needs the complete Slot type.
AssetBundle::~AssetBundle() = default;

AssetBundle* AssetBundle::Adopt(std::shared_ptr<const BundleFile> file, bool listed) {
  auto bundle = std::unique_ptr<AssetBundle>(new AssetBundle(std::move(file)));
  // An unlisted bundle is skipped by Find, GetAllLoadedAssetBundles and UnloadAllAssetBundles, so
  // its name may repeat that of a listed one.
  bundle->listed_ = listed;
  AssetBundle* raw = bundle.get();
  registry().bundles.push_back(std::move(bundle));
  return raw;
}

AssetBundle* AssetBundle::Find(std::string_view bundleName) {
  for (auto& b : registry().bundles)
    if (b->listed_ && b->isAlive() && b->file_->name() == bundleName) return b.get();
  return nullptr;
}

AssetBundle* AssetBundle::LoadFromFile(const std::string& path) {
  std::string error;
  try {
    auto file = BundleFile::Open(path, &error);
    if (file && Find(file->name())) error = "a bundle named '" + file->name() + "' is already loaded";
    if (file && error.empty()) return Adopt(std::move(file), true);
  } catch (const std::exception& e) {
    error = e.what();
  } catch (...) {
    error = "unknown error";
  }
  Debug::LogError("Unable to open asset bundle '" + path + "': " + (error.empty() ? "unknown error" : error));
  return nullptr;
}

std::shared_ptr<AssetBundleCreateRequest> AssetBundle::LoadFromFileAsync(const std::string& path,
                                                                         const Hash128& expectedHash) {
  auto request = std::make_shared<AssetBundleCreateRequest>();
  request->path_ = path;
  // Shared by both callbacks below: the first leaves a file or an error in it, the second consumes
  // it.
  struct Result {
    std::shared_ptr<const BundleFile> file;
    std::string error;
  };
  auto result = std::make_shared<Result>();
  AssetLoader::Submit(
      [path, expectedHash, result] {
        // Whatever goes wrong on the worker ends as the ordinary error with its reason.
        try {
          result->file = BundleFile::Open(path, &result->error);
        } catch (const std::exception& e) {
          result->file.reset();
          result->error = e.what();
        }
        if (!result->file && result->error.empty()) result->error = "unknown error";
        // An expected hash that is not valid turns the check off. On a mismatch the file is
        // dropped, so the completion takes the error path.
        if (result->file && expectedHash.isValid() && result->file->hash() != expectedHash) {
          result->error = "content hash " + result->file->hash().ToString() + " differs from the expected " +
                          expectedHash.ToString();
          result->file.reset();
        }
      },
      [request, result, path] {
        // Names are checked here, just before Adopt, because another load may have finished since
        // the request was made. Of two requests for the same bundle, the first to complete gets it
        // and the second logs an error.
        if (result->file && Find(result->file->name())) {
          result->error = "a bundle named '" + result->file->name() + "' is already loaded";
          result->file.reset();
        }
        if (result->file) {
          request->bundle_ = Adopt(std::move(result->file), true);
        } else {
          Debug::LogError("Unable to open asset bundle '" + path + "': " + result->error);
        }
        // Runs on success and failure alike, after bundle_ is set, so a waiting caller finds the
        // final result.
        request->Complete();
      });
  return request;
}

std::vector<AssetBundle*> AssetBundle::GetAllLoadedAssetBundles() {
  std::vector<AssetBundle*> out;
  for (auto& b : registry().bundles)
    if (b->listed_ && b->isAlive()) out.push_back(b.get());
  return out;
}

void AssetBundle::UnloadAllAssetBundles(bool unloadAllObjects) {
  // Walks a copy of the list, since Unload erases from the registry's own.
  for (AssetBundle* b : GetAllLoadedAssetBundles()) b->Unload(unloadAllObjects);
}

bool AssetBundle::isStreamedSceneAssetBundle() const { return file_->holdsScenes(); }

const Hash128& AssetBundle::hash() const { return file_->hash(); }

// Needs an open bundle: Unload resets file_, so the resolvers above test isAlive first.
bool AssetBundle::Contains(std::string_view path) const { return file_->find(path) >= 0; }

std::vector<std::string> AssetBundle::GetAllAssetNames() const {
  std::vector<std::string> out;
  out.reserve(file_->entryCount());
  // Scene entries are listed here too.
  for (size_t i = 0; i < file_->entryCount(); ++i) out.push_back(file_->entry(i).key);
  return out;
}

std::vector<std::string> AssetBundle::GetAllScenePaths() const {
  std::vector<std::string> out;
  for (size_t i = 0; i < file_->entryCount(); ++i)
    if (AssetKindOf(file_->entry(i).key) == AssetKind::Scene) out.push_back(file_->entry(i).key);
  return out;
}

// Returns the entry's object, building it if the slot is empty. decoded may be null or hold a
// worker's result, whose contents are moved out. A failed build leaves main empty, so a later load
// tries again.
Object* AssetBundle::Materialize(int32_t index, const AssetType& type, DecodedAsset* decoded) {
  if (!slots_[static_cast<size_t>(index)]) slots_[static_cast<size_t>(index)] = std::make_unique<Slot>();
  Slot& slot = *slots_[static_cast<size_t>(index)];
  const BundleFile::Entry& entry = file_->entry(static_cast<size_t>(index));
  const AssetKind kind = AssetKindOf(entry.key);
  if (kind == AssetKind::Scene) return nullptr;  // scenes load through the scene manager

  if (!slot.main) {
    DecodedAsset local;
    // Decodes here when there is no result, or when the result is untouched (not ok, yet no
    // error), as when LoadAssetAsync found the slot filled and skipped the work. A result with an
    // error is reported below without a second decoding.
    if (!decoded || (!decoded->ok && decoded->error.empty())) {
      local = DecodeAsset(kind, file_->payload(static_cast<size_t>(index)));
      decoded = &local;
    }
    if (!decoded->ok) {
      Debug::LogError(describe(*file_, static_cast<size_t>(index)) + ": " + decoded->error);
      return nullptr;
    }
    const std::string name(AssetPath::FileNameWithoutExtension(entry.path));
    switch (kind) {
      case AssetKind::Text: {
        auto text = std::make_shared<TextAsset>(name, std::move(decoded->text));
        // The plain pointer is taken before the shared one is moved away; the other cases keep the
        // same order.
        slot.main = text.get();
        slot.owned = std::move(text);
        break;
      }
      case AssetKind::Image: {
        auto texture = std::make_shared<Texture2D>(decoded->width, decoded->height, name);
        texture->SetPixels32(decoded->pixels);
        slot.main = texture.get();
        slot.owned = std::move(texture);
        break;
      }
      case AssetKind::Audio: {
        auto clip = std::make_shared<AudioClip>(name, decoded->wav.channels, decoded->wav.frequency,
                                                std::move(decoded->wav.samples));
        slot.main = clip.get();
        slot.owned = std::move(clip);
        break;
      }
      case AssetKind::Config: {
        JsonValue root = decoded->json->root();
        const ScriptableObject::TypeInfo* info = nullptr;
        // A "$type" in the file decides the class, whatever the caller asked for; type.pick at the
        // end then judges the result. Without it the requested type is used, and a default request
        // has nothing to go by and fails.
        std::string_view typeName = root.find("$type").string();
        if (!typeName.empty()) {
          info = ScriptableObject::FindType(typeName);
          if (!info) {
            Debug::LogError(entry.path + ": configuration asset class '" + std::string(typeName) +
                            "' is not registered");
            return nullptr;
          }
        } else if (!type.isDefault()) {
          info = ScriptableObject::FindType(*type.info);
        }
        if (!info || !info->create) {
          Debug::LogError(entry.path + ": configuration asset without a \"$type\" (or of a class that cannot be made)");
          return nullptr;
        }
        std::shared_ptr<ScriptableObject> object = info->create();
        object->name(name);
        // In the slot before its fields are read, so assets that refer back to it find it.
        slot.main = object.get();
        slot.owned = object;
        detail::BundleAssetResolver resolver(this);
        ReadContext ctx(entry.path);
        ctx.assets = &resolver;
        // Reading fields can re-enter Materialize for other entries. If A refers to B and B back
        // to A, B receives A from its slot while A's fields are still partly read.
        object->ReadFields(root, ctx);
        break;
      }
      case AssetKind::Template: {
        detail::BundleAssetResolver resolver(this);
        // The prototype is an object tree, so slot.owned stays empty and Unload has no storage to
        // pass on for it.
        GameObject* prototype = detail::BuildTemplatePrototype(decoded->json->root(), entry.path, &resolver);
        if (!prototype) return nullptr;
        prototype->name(name);
        slot.main = prototype;
        break;
      }
      case AssetKind::Mesh: {
        auto mesh = std::make_shared<Mesh>(name);
        if (!mesh->Assign(std::move(*decoded->mesh))) return nullptr;
        slot.main = mesh.get();
        slot.owned = std::move(mesh);
        break;
      }
      case AssetKind::Material: {
        detail::BundleAssetResolver resolver(this);
        ReadContext ctx(entry.path);
        ctx.assets = &resolver;
        std::shared_ptr<Material> material = ReadMaterialAsset(decoded->json->root(), name, ctx);
        slot.main = material.get();
        slot.owned = std::move(material);
        break;
      }
      case AssetKind::Manifest: {
        auto manifest = std::make_shared<AssetBundleManifest>();
        std::string error;
        if (!manifest->ReadJson(decoded->json->root(), &error)) {
          Debug::LogError(entry.path + ": " + error);
          return nullptr;
        }
        slot.main = manifest.get();
        slot.owned = std::move(manifest);
        break;
      }
      case AssetKind::Scene: break;
    }
  }
  Object* main = slot.main.get();
  if (!main) return nullptr;

  // A request for a sprite gets one built over the texture on first use and kept beside it. A 64
  // by 32 image gives the rectangle 0, 0, 64, 32. Requests for other types fall through to the
  // texture itself.
  if (kind == AssetKind::Image && type.is(typeid(Sprite))) {
    if (!slot.sprite) {
      auto* texture = static_cast<Texture2D*>(main);
      slot.ownedSprite = std::make_shared<Sprite>(
          texture->name(), texture,
          Rect(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height())),
          Vector2(0.5f, 0.5f), 100.0f, Vector4());
      slot.sprite = slot.ownedSprite.get();
    }
    return slot.sprite.get();
  }
  return type.pick(main);
}

Object* AssetBundle::LoadAsset(std::string_view path, const AssetType& type) {
  if (!isAlive() || !file_) return nullptr;
  int32_t index = file_->find(path);
  if (index < 0) return nullptr;
  return Materialize(index, type, nullptr);
}

std::shared_ptr<AssetBundleRequest> AssetBundle::LoadAssetAsync(std::string_view path, const AssetType& type) {
  auto request = std::make_shared<AssetBundleRequest>();
  request->path_ = std::string(path);
  // A closed bundle or unknown path gives -1; the request then still completes, without an asset.
  const int32_t index = (isAlive() && file_) ? file_->find(path) : -1;
  const bool needsDecoding = index >= 0 && !(slots_[static_cast<size_t>(index)] && slots_[static_cast<size_t>(index)]->main);
  auto decoded = std::make_shared<DecodedAsset>();
  std::function<void()> work;
  if (needsDecoding) {
    // The worker holds the file itself rather than the bundle, so an Unload in the meantime does
    // not take the payload away.
    std::shared_ptr<const BundleFile> file = file_;
    work = [file, index, decoded] {
      *decoded = DecodeAsset(AssetKindOf(file->entry(static_cast<size_t>(index)).key),
                             file->payload(static_cast<size_t>(index)));
    };
  }
  Ptr<AssetBundle> self(this);
  // work is empty when nothing needs decoding, yet the request still goes through the loader and
  // completes in the same way.
  AssetLoader::Submit(std::move(work), [request, self, index, type, decoded] {
    // The bundle is reached through self because Unload may have come first and emptied slots_,
    // which index would then overrun.
    if (AssetBundle* bundle = self.get(); bundle && index >= 0) {
      // Two requests for one entry may both decode it; the later completion finds the slot filled
      // and returns the same object.
      request->asset_ = bundle->Materialize(index, type, decoded.get());
    }
    request->Complete();
  });
  return request;
}

std::vector<Object*> AssetBundle::LoadAllAssets(const AssetType& type) {
  std::vector<Object*> out;
  if (!isAlive() || !file_) return out;
  for (size_t i = 0; i < file_->entryCount(); ++i) {
    if (AssetKindOf(file_->entry(i).key) == AssetKind::Scene) continue;
    // The type is applied only after an entry is built, so a narrow type still loads every entry
    // that is not a scene. Failed or rejected entries are left out.
    if (Object* o = Materialize(static_cast<int32_t>(i), type, nullptr)) out.push_back(o);
  }
  return out;
}

std::shared_ptr<const JsonDocument> AssetBundle::LoadDocument(std::string_view path) const {
  if (!file_) return nullptr;
  int32_t index = file_->find(path);
  if (index < 0) return nullptr;
  // Parsed afresh on each call and kept by the caller alone; no slot is touched, and scene entries
  // work too.
  auto doc = std::make_shared<JsonDocument>();
  if (!doc->parseLogged(file_->payload(static_cast<size_t>(index)), file_->entry(static_cast<size_t>(index)).path))
    return nullptr;
  return doc;
}

void AssetBundle::Unload(bool unloadAllLoadedObjects) {
  // A second Unload does nothing.
  if (!isAlive()) return;
  Registry& r = registry();
  for (auto& slot : slots_) {
    if (!slot) continue;
    if (unloadAllLoadedObjects) {
      // The sprite goes before the texture it was built over. With false, neither is destroyed and
      // code that holds them can go on using them.
      if (slot->sprite) Object::DestroyImmediate(slot->sprite.get());
      if (slot->main) Object::DestroyImmediate(slot->main.get());
    }
    // Storage stays until unused assets are unloaded (and for as long as the objects live): code may
    // still hold plain pointers to them.
    if (slot->owned) r.released.push_back(std::move(slot->owned));
    if (slot->ownedSprite) r.released.push_back(std::move(slot->ownedSprite));
  }
  slots_.clear();
  // Loads still decoding keep their own reference to the file.
  file_.reset();
  // Ends the bundle's life as an engine object, so isAlive turns false; its memory still belongs
  // to the registry's unique_ptr.
  Object::DestroyImmediate(this);
  for (size_t i = 0; i < r.bundles.size(); ++i) {
    if (r.bundles[i].get() == this) {
      // Ownership moves to closed before the erase, so the bundle is not deleted while its own
      // method is running.
      r.closed.push_back(std::move(r.bundles[i]));
      r.bundles.erase(r.bundles.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
}

std::shared_ptr<AsyncOperation> AssetBundle::UnloadAsync(bool unloadAllLoadedObjects) {
  // All the work is done before returning, so the caller gets an operation that is already
  // complete.
  Unload(unloadAllLoadedObjects);
  auto op = std::make_shared<AsyncOperation>();
  op->Complete();
  return op;
}

}  // namespace engine
