#pragma once
// model_gen's description of a model (content/models/**/<Name>.json; content/README.md documents the
// format) and its output: a binary glTF file, the ".mat" files of its materials and the ".png" files of
// its textures.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace model_gen {

struct Output {
    std::string glb;                           // the ".glb" file's bytes
    std::map<std::string, std::string> mats;   // material name -> ".mat" document
    std::map<std::string, std::string> pngs;   // texture name -> ".png" file
};

// Builds the model that the description (JSON text) asks for. `name` is the model's name (the
// description's file name without ".json"); `readClipFile` reads a clip file that the description names,
// relative to it (false when it cannot). False with every reason in `errors` ("<where>: <what>").
bool Generate(const std::string& description, const std::string& name,
              const std::function<bool(const std::string& relative, std::string& text)>& readClipFile, Output& out,
              std::vector<std::string>& errors);

// The 17 bones of the "humanoid" skeleton preset, parents first.
const std::vector<std::string>& HumanoidBoneNames();

}  // namespace model_gen
