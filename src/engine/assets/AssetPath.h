#pragma once
// Asset paths inside bundles: '/'-separated, compared without regard to ASCII case. The bundle index keeps
// them in lower case.
#include <string>
#include <string_view>

namespace engine::AssetPath {

// Lower-cases ASCII letters and turns '\' into '/'.
std::string Normalize(std::string_view path);
// The last segment without its extension ("Sprites/Icon_Coin.png" -> "Icon_Coin").
std::string_view FileNameWithoutExtension(std::string_view path);
// The extension with its dot, lower-cased (".png"); empty when the last segment has none.
std::string Extension(std::string_view path);
// The path without the extension of its last segment.
std::string_view WithoutExtension(std::string_view path);
bool EqualsIgnoreCase(std::string_view a, std::string_view b);
// The folder of the running executable ("." when it cannot be told).
std::string ExecutableDirectory();

}  // namespace engine::AssetPath
