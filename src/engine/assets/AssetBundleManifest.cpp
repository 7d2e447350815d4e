/*
 * Keeps an ordered list of bundle names with their content hashes and converts it to and from
 * JSON. Look-ups and additions scan from the front and compare names with case. ToJsonText writes
 * the "bundles" list that ReadJson looks for, in list order.
 */
#include "engine/assets/AssetBundleManifest.h"

namespace engine {

std::vector<std::string> AssetBundleManifest::GetAllAssetBundles() const {
  std::vector<std::string> out;
  out.reserve(bundles_.size());
  for (const auto& b : bundles_) out.push_back(b.first);
  return out;
}

Hash128 AssetBundleManifest::GetAssetBundleHash(std::string_view bundleName) const {
  for (const auto& b : bundles_)
    if (b.first == bundleName) return b.second;
  return {};
}

// A name already listed gets the new hash in place and keeps its position, so adding it twice
// leaves one entry.
void AssetBundleManifest::Add(std::string_view bundleName, const Hash128& hash) {
  for (auto& b : bundles_) {
    if (b.first == bundleName) {
      b.second = hash;
      return;
    }
  }
  bundles_.emplace_back(std::string(bundleName), hash);
}

std::string AssetBundleManifest::ToJsonText() const {
  JsonDocument doc;
  JsonWriter list = doc.writer().member("bundles");
  // Made an array before the loop so that an empty manifest still writes a list, which ReadJson
  // requires.
  list.makeArray();
  for (const auto& b : bundles_) {
    JsonWriter entry = list.append();
    entry.member("name").setString(b.first);
    entry.member("hash").setString(b.second.ToString());
  }
  return doc.dump(2);
}

bool AssetBundleManifest::ReadJson(JsonValue json, std::string* error) {
  JsonValue list = json.find("bundles");
  if (!list.isArray()) {
    if (error) *error = "manifest without a \"bundles\" list";
    return false;
  }
  // Entries gather in a local list that replaces bundles_ only after the last one passes, so a
  // failed read leaves the manifest as it was.
  std::vector<std::pair<std::string, Hash128>> bundles;
  for (size_t i = 0; i < list.size(); ++i) {
    JsonValue entry = list[i];
    std::string_view name = entry.find("name").string();
    Hash128 hash;
    if (name.empty() || !Hash128::TryParse(entry.find("hash").string(), hash)) {
      if (error) *error = "manifest entry " + std::to_string(i) + " needs a name and a 32-digit hash";
      return false;
    }
    // A name is a file of the bundle folder, never a path that leads out of it.
    if (name.find('/') != std::string_view::npos || name == "." || name == ".." || name.find('\0') != std::string_view::npos) {
      if (error) *error = "manifest entry " + std::to_string(i) + " names a path, not a bundle: '" + std::string(name) + "'";
      return false;
    }
    bundles.emplace_back(std::string(name), hash);
  }
  bundles_ = std::move(bundles);
  return true;
}

}  // namespace engine
