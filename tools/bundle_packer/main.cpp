// bundle_packer: packs the authored content trees into bundle files.
//
//   bundle_packer --content <dir> [--extra <dir>]... --out <StreamingAssets dir> --resources-out <dir>
//                 [--check <program>]
//
//   <content>/bundleresources/...  ->  <out>/bundleresources      (assets)
//   <content>/bundlescenes/...     ->  <out>/bundlescenes         (scenes)
//   <out>/StreamingAssets             the manifest: both bundles with their content hashes
//   <content>/Resources/...        ->  <resources-out>/resources  (built-in resources)
//
// Each --extra folder is a further content root of the same layout (generated at build time); its files
// join the bundles of the authored content. An asset path found in two roots is an error.
// A file's path inside its tree is its asset path ("XFiles/Sites/Zodirozo_Zoredev.asset"). Every JSON
// document (".asset", ".prefab", ".scene", ".json") is parsed first; any that does not parse, or that is
// not of its kind's shape, is reported as "<file>: <message>" and nothing is written (exit status 1).
// A missing tree packs as an empty bundle. Hidden files (".name") are left out.
//
// Models (".glb", ".gltf") are imported here (engine/assets/GltfImport.h): the model's path holds its object
// template, "<path>/<mesh>.mesh" its meshes and "<path>/<clip>.asset" its clips; each glTF material
// names the ".mat" file of that name beside the model. Buffer files that a ".gltf" names are read from
// beside it and not packed themselves; image files it names are packed like any other file (the ".mat"
// files use them). A model that cannot be imported is reported as "<file>: <reason>" and fails the pack;
// repairs and missing materials are printed as warnings.
//
// The bundles are written into a hidden folder of the output first (<out>/.packing). A bundle larger than
// kMaxBundleBytes fails the pack with its path. With --check, <program> is then run as
// "<program> --bundles <out>/.packing" and must end with status 0. Only then do the files move into place;
// on any failure the hidden folder is removed and the bundles of the last good pack stay as they were.
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/assets/AssetBundleManifest.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/BundleFile.h"
#include "engine/assets/GltfImport.h"
#include "engine/assets/Resources.h"
#include "engine/render/MaterialAsset.h"
#include "engine/serialize/JsonValue.h"

namespace fs = std::filesystem;

extern char** environ;

namespace {

// The largest bundle the pack writes. The shipped content packs about 3.7 MB into its largest bundle
// (bundleresources); this leaves room to grow four times over, and stops a model that declares far more
// than its bytes hold from reaching the game as hundreds of megabytes.
constexpr uint64_t kMaxBundleBytes = uint64_t(16) << 20;

// The folder inside the output that the bundles are written to before they move into place.
constexpr const char* kStagingFolder = ".packing";

struct Tree {
  std::string folder;      // under the content folder
  std::string bundleName;  // file written
  bool scenes;
};

struct Packed {
  engine::BundleWriter writer;
  int files = 0;
};

void Report(int& errors, const std::string& text) {
  std::fprintf(stderr, "%s\n", text.c_str());
  ++errors;
}

// Checks a JSON document: it must parse, and templates, scenes and configuration assets are objects.
bool Validate(const fs::path& file, const std::string& bytes, int& errors) {
  const std::string ext = engine::AssetPath::Extension(file.string());
  if (ext != ".asset" && ext != ".prefab" && ext != ".scene" && ext != ".json" && ext != ".mat") return true;
  engine::JsonDocument doc;
  std::string error;
  if (!doc.parse(bytes, &error)) {
    Report(errors, file.string() + ": " + error);
    return false;
  }
  engine::JsonValue root = doc.root();
  if (ext != ".json" && !root.isObject()) {
    Report(errors, file.string() + ": a " + ext + " document must be a JSON object");
    return false;
  }
  if (ext == ".mat") {
    if (std::string why = engine::CheckMaterialDocument(root); !why.empty()) {
      Report(errors, file.string() + ": " + why);
      return false;
    }
    return true;
  }
  if (ext == ".asset" && !root.find("$type").isString()) {
    Report(errors, file.string() + ": a configuration asset needs its class in \"$type\"");
    return false;
  }
  if (ext == ".scene" && !root.find("roots").missing() && !root.find("roots").isArray()) {
    Report(errors, file.string() + ": \"roots\" must be an array of objects");
    return false;
  }
  return true;
}

struct SourceFile {
  std::string assetPath;
  fs::path file;
  bool operator<(const SourceFile& other) const { return assetPath < other.assetPath; }
};

// The files of one tree under `root` (none when it does not exist); false on a listing error.
bool ListTree(const fs::path& root, std::vector<SourceFile>& files, int& errors) {
  std::error_code ec;
  if (!fs::exists(root, ec)) return true;
  for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec)) {
    const fs::path& p = it->path();
    if (p.filename().string().front() == '.') {
      if (it->is_directory()) it.disable_recursion_pending();
      continue;
    }
    if (it->is_regular_file()) files.push_back({fs::relative(p, root).generic_string(), p});
  }
  if (ec) {
    Report(errors, root.string() + ": " + ec.message());
    return false;
  }
  return true;
}

bool IsModel(const std::string& assetPath) {
  const std::string ext = engine::AssetPath::Extension(assetPath);
  return ext == ".glb" || ext == ".gltf";
}

std::string ReadFile(const fs::path& file, bool& ok) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ok = in.good() || in.eof();
  return bytes;
}

std::string Lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

// The folder part of an asset path, with its trailing slash ("" at the top).
std::string FolderOf(const std::string& assetPath) {
  const size_t slash = assetPath.rfind('/');
  return slash == std::string::npos ? std::string() : assetPath.substr(0, slash + 1);
}

struct ConvertedModel {
  std::vector<engine::ModelBundleEntry> entries;
  std::vector<std::string> buffers;  // asset paths of the files it read beside itself
  bool ok = false;
};

// Imports one model; every reason it fails is reported.
ConvertedModel ConvertModel(const SourceFile& source, const std::string& bytes,
                            const std::unordered_map<std::string, std::string>& assetPaths, int& errors) {
  ConvertedModel converted;
  const std::string folder = FolderOf(source.assetPath);
  engine::GltfImportOptions options;
  const fs::path dir = source.file.parent_path();
  options.readFile = [&dir](const std::string& uri, std::string& out) {
    bool ok = false;
    std::error_code ec;
    if (!fs::is_regular_file(dir / uri, ec)) return false;
    out = ReadFile(dir / uri, ok);
    return ok;
  };
  engine::ImportedModel model;
  std::vector<std::string> problems;
  if (!engine::ImportGltf(bytes, source.file.string(), model, problems, options)) {
    for (const std::string& p : problems) Report(errors, p);
    return converted;
  }
  std::vector<std::string> warnings = model.warnings;
  auto materialPath = [&](const std::string& name) -> std::string {
    auto it = assetPaths.find(Lower(folder + name + ".mat"));
    return it == assetPaths.end() ? std::string() : it->second;
  };
  std::vector<std::string> entryWarnings;
  converted.entries = engine::ModelBundleEntries(model, source.assetPath, materialPath, entryWarnings);
  // Those name the asset path; the file's path is what the author looks for.
  for (const std::string& w : entryWarnings)
    warnings.push_back(w.starts_with(source.assetPath) ? source.file.string() + w.substr(source.assetPath.size()) : w);
  for (const std::string& w : warnings) std::fprintf(stderr, "warning: %s\n", w.c_str());
  for (const std::string& uri : model.externalFiles) converted.buffers.push_back(folder + uri);
  converted.ok = true;
  return converted;
}

bool PackTree(const std::vector<fs::path>& roots, bool scenes, Packed& out, int& errors) {
  out.writer = engine::BundleWriter(scenes);
  std::vector<SourceFile> files;
  for (const fs::path& root : roots)
    if (!ListTree(root, files, errors)) return false;
  std::sort(files.begin(), files.end());
  bool ok = true;
  for (size_t i = 1; i < files.size(); ++i) {
    if (files[i].assetPath == files[i - 1].assetPath) {
      Report(errors, files[i].file.string() + ": also in " + files[i - 1].file.string());
      ok = false;
    }
  }
  if (!ok) return false;
  std::unordered_map<std::string, std::string> assetPaths;  // lower case -> as authored
  for (const SourceFile& source : files) assetPaths.emplace(Lower(source.assetPath), source.assetPath);

  // Models first: the buffer files they read are not packed on their own.
  std::unordered_map<std::string, ConvertedModel> models;
  std::unordered_map<std::string, bool> buffers;
  for (const SourceFile& source : files) {
    if (!IsModel(source.assetPath)) continue;
    bool read = false;
    std::string bytes = ReadFile(source.file, read);
    if (!read) {
      Report(errors, source.file.string() + ": cannot be read");
      ok = false;
      continue;
    }
    ConvertedModel converted = ConvertModel(source, bytes, assetPaths, errors);
    if (!converted.ok) {
      ok = false;
      continue;
    }
    for (const std::string& b : converted.buffers) buffers[Lower(b)] = true;
    models.emplace(source.assetPath, std::move(converted));
  }

  for (const SourceFile& source : files) {
    const fs::path& file = source.file;
    if (buffers.count(Lower(source.assetPath))) continue;
    if (IsModel(source.assetPath)) {
      auto it = models.find(source.assetPath);
      if (it == models.end()) continue;  // reported above
      for (engine::ModelBundleEntry& entry : it->second.entries) {
        std::string error;
        if (!out.writer.add(entry.path, std::move(entry.bytes), &error)) {
          Report(errors, file.string() + ": " + error);
          ok = false;
        }
      }
      ++out.files;
      continue;
    }
    bool read = false;
    std::string bytes = ReadFile(file, read);
    if (!read) {
      Report(errors, file.string() + ": cannot be read");
      ok = false;
      continue;
    }
    if (!Validate(file, bytes, errors)) {
      ok = false;
      continue;
    }
    std::string error;
    if (!out.writer.add(source.assetPath, std::move(bytes), &error)) {
      Report(errors, file.string() + ": " + error);
      ok = false;
      continue;
    }
    ++out.files;
  }
  return ok;
}

int Usage() {
  std::fprintf(stderr,
               "usage: bundle_packer --content <dir> [--extra <dir>]... --out <StreamingAssets dir> --resources-out <dir> "
               "[--check <program>]\n");
  return 2;
}

// Runs `program --bundles <dir>`; true when it ends with status 0.
bool RunCheck(const std::string& program, const fs::path& dir) {
  std::string bundles = dir.string();
  std::string option = "--bundles";
  std::string path = program;
  char* args[] = {path.data(), option.data(), bundles.data(), nullptr};
  pid_t pid = 0;
  if (posix_spawn(&pid, path.c_str(), nullptr, nullptr, args, environ) != 0) {
    std::fprintf(stderr, "bundle_packer: %s cannot be run\n", program.c_str());
    return false;
  }
  int status = 0;
  if (waitpid(pid, &status, 0) != pid) return false;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Moves a staged file over its target (a copy where the two folders are on different devices).
bool MoveIntoPlace(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  fs::create_directories(to.parent_path(), ec);
  fs::rename(from, to, ec);
  if (!ec) return true;
  ec.clear();
  fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", to.string().c_str(), ec.message().c_str());
    return false;
  }
  fs::remove(from, ec);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path content, out, resourcesOut;
  std::string check;
  std::vector<fs::path> extras;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string option = argv[i];
    if (option == "--content")
      content = argv[i + 1];
    else if (option == "--out")
      out = argv[i + 1];
    else if (option == "--resources-out")
      resourcesOut = argv[i + 1];
    else if (option == "--extra")
      extras.emplace_back(argv[i + 1]);
    else if (option == "--check")
      check = argv[i + 1];
    else
      return Usage();
  }
  if (content.empty() || out.empty() || resourcesOut.empty() || argc % 2 == 0) return Usage();

  const Tree trees[] = {
      {"bundleresources", "bundleresources", false},
      {"bundlescenes", "bundlescenes", true},
      {"Resources", engine::Resources::kFileName, false},
  };
  int errors = 0;
  Packed packed[3];
  for (int i = 0; i < 3; ++i) {
    std::vector<fs::path> roots{content / trees[i].folder};
    for (const fs::path& extra : extras) roots.push_back(extra / trees[i].folder);
    PackTree(roots, trees[i].scenes, packed[i], errors);
  }
  if (errors > 0) {
    std::fprintf(stderr, "bundle_packer: %d error%s in %s; no bundle written\n", errors, errors == 1 ? "" : "s",
                 content.string().c_str());
    return 1;
  }

  // Everything is written into the staging folder first; the names there are the targets' file names.
  const fs::path staging = out / kStagingFolder;
  std::error_code ec;
  fs::remove_all(staging, ec);
  fs::create_directories(staging, ec);
  if (ec) {
    std::fprintf(stderr, "%s: %s\n", staging.string().c_str(), ec.message().c_str());
    return 1;
  }
  auto fail = [&staging]() {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    std::fprintf(stderr, "bundle_packer: no bundle written; the last packed bundles stay\n");
    return 1;
  };
  std::vector<std::pair<fs::path, fs::path>> moves;  // staged file -> target
  engine::AssetBundleManifest manifest;
  for (int i = 0; i < 3; ++i) {
    const fs::path target = (i < 2 ? out : resourcesOut) / trees[i].bundleName;
    const fs::path staged = staging / trees[i].bundleName;
    std::string error;
    if (!packed[i].writer.write(staged.string(), &error)) {
      std::fprintf(stderr, "%s: %s\n", target.string().c_str(), error.c_str());
      return fail();
    }
    const uintmax_t size = fs::file_size(staged, ec);
    if (!ec && size > kMaxBundleBytes) {
      std::fprintf(stderr, "%s: %ju bytes, more than the %ju a bundle may hold\n", target.string().c_str(), size,
                   static_cast<uintmax_t>(kMaxBundleBytes));
      ++errors;
    }
    if (i < 2) {
      engine::Hash128 hash;
      engine::BundleFile::ReadStoredHash(staged.string(), hash);
      manifest.Add(trees[i].bundleName, hash);
    }
    moves.emplace_back(staged, target);
    std::printf("bundle_packer: %s (%d files)\n", target.string().c_str(), packed[i].files);
  }
  if (errors > 0) return fail();
  engine::BundleWriter manifestWriter;
  manifestWriter.add(engine::AssetBundleManifest::kAssetName, manifest.ToJsonText());
  const fs::path manifestPath = out / engine::AssetBundleManifest::kFileName;
  const fs::path stagedManifest = staging / engine::AssetBundleManifest::kFileName;
  std::string error;
  if (!manifestWriter.write(stagedManifest.string(), &error)) {
    std::fprintf(stderr, "%s: %s\n", manifestPath.string().c_str(), error.c_str());
    return fail();
  }
  moves.emplace_back(stagedManifest, manifestPath);
  if (!check.empty() && !RunCheck(check, staging)) {
    std::fprintf(stderr, "bundle_packer: the check of the packed bundles (%s) failed\n", check.c_str());
    return fail();
  }
  // The manifest moves last: a reader never sees a manifest newer than its bundles.
  for (const auto& [from, to] : moves)
    if (!MoveIntoPlace(from, to)) return fail();
  fs::remove_all(staging, ec);
  return 0;
}
