// model_gen: writes glTF models (and the ".mat" files of their materials) from JSON descriptions of
// assemblies of primitives and of small skinned characters (content/README.md has the format).
//
//   model_gen --in <descriptions dir> --out <content root>
//
// Every "<in>/<tree>/<path>/<Name>.json" (except "*.clips.json", the clip files descriptions name)
// becomes "<out>/<tree>/<path>/<Name>.glb", each material it defines "<out>/<tree>/<path>/<Mat>.mat" and
// each texture "<out>/<tree>/<path>/<Texture>.png".
// Two descriptions of one folder may define a material of the same name only with the same settings.
// Files are rewritten only when their bytes change; files an earlier run wrote that this run does not
// are removed (the list is kept in "<out>/.model_gen.files"). Any error is reported as
// "<description>: <where>: <what>" and nothing is written (exit status 1).
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ModelGen.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kListFile = ".model_gen.files";

bool ReadFile(const fs::path& file, std::string& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return in.good() || in.eof();
}

bool WriteIfChanged(const fs::path& file, const std::string& bytes, std::string& error) {
    std::string old;
    if (ReadFile(file, old) && old == bytes) return true;
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        error = file.string() + ": cannot be written";
        return false;
    }
    return true;
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

int Usage() {
    std::fprintf(stderr, "usage: model_gen --in <descriptions dir> --out <content root>\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    fs::path in, out;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--in")
            in = argv[i + 1];
        else if (option == "--out")
            out = argv[i + 1];
        else
            return Usage();
    }
    if (in.empty() || out.empty() || argc % 2 == 0) return Usage();

    std::vector<fs::path> descriptions;
    std::error_code ec;
    if (fs::exists(in, ec)) {
        for (auto it = fs::recursive_directory_iterator(in, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            const std::string name = it->path().filename().string();
            if (name.front() == '.') {
                if (it->is_directory()) it.disable_recursion_pending();
                continue;
            }
            if (it->is_regular_file() && EndsWith(name, ".json") && !EndsWith(name, ".clips.json"))
                descriptions.push_back(it->path());
        }
    }
    if (ec) {
        std::fprintf(stderr, "%s: %s\n", in.string().c_str(), ec.message().c_str());
        return 1;
    }
    std::sort(descriptions.begin(), descriptions.end());

    int errors = 0;
    std::map<fs::path, std::string> files;          // output file -> bytes
    std::map<fs::path, fs::path> materialSource;    // ".mat" or ".png" -> description that defined it
    for (const fs::path& file : descriptions) {
        std::string text;
        if (!ReadFile(file, text)) {
            std::fprintf(stderr, "%s: cannot be read\n", file.string().c_str());
            ++errors;
            continue;
        }
        const fs::path rel = fs::relative(file, in);
        const std::string name = file.stem().string();
        const fs::path dir = file.parent_path();
        auto readClipFile = [&dir](const std::string& relative, std::string& clipText) {
            if (relative.find("..") != std::string::npos || fs::path(relative).is_absolute()) return false;
            return ReadFile(dir / relative, clipText);
        };
        model_gen::Output output;
        std::vector<std::string> problems;
        if (!model_gen::Generate(text, name, readClipFile, output, problems)) {
            for (const std::string& p : problems) std::fprintf(stderr, "%s: %s\n", file.string().c_str(), p.c_str());
            errors += static_cast<int>(std::max<size_t>(problems.size(), 1));
            continue;
        }
        const fs::path target = out / rel.parent_path();
        files[target / (name + ".glb")] = output.glb;
        for (const auto& [texName, png] : output.pngs) {
            const fs::path pngFile = target / (texName + ".png");
            if (files.count(pngFile)) {
                std::fprintf(stderr, "%s: texture '%s' is also written by %s\n", file.string().c_str(), texName.c_str(),
                             materialSource[pngFile].string().c_str());
                ++errors;
                continue;
            }
            files[pngFile] = png;
            materialSource[pngFile] = file;
        }
        for (const auto& [matName, doc] : output.mats) {
            const fs::path mat = target / (matName + ".mat");
            auto it = files.find(mat);
            if (it != files.end() && it->second != doc) {
                std::fprintf(stderr, "%s: material '%s' differs from the one %s defines in the same folder\n",
                             file.string().c_str(), matName.c_str(), materialSource[mat].string().c_str());
                ++errors;
                continue;
            }
            files[mat] = doc;
            materialSource[mat] = file;
        }
    }
    if (errors > 0) {
        std::fprintf(stderr, "model_gen: %d error%s in %s; nothing written\n", errors, errors == 1 ? "" : "s",
                     in.string().c_str());
        return 1;
    }

    // Remove what an earlier run wrote and this one does not.
    std::string previous;
    std::set<fs::path> written;
    for (const auto& [path, bytes] : files) written.insert(path);
    if (ReadFile(out / kListFile, previous)) {
        size_t start = 0;
        while (start < previous.size()) {
            size_t end = previous.find('\n', start);
            if (end == std::string::npos) end = previous.size();
            const fs::path old = out / previous.substr(start, end - start);
            if (end > start && !written.count(old)) fs::remove(old, ec);
            start = end + 1;
        }
    }
    std::string list;
    for (const auto& [path, bytes] : files) {
        std::string error;
        if (!WriteIfChanged(path, bytes, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        list += fs::relative(path, out).generic_string() + "\n";
    }
    std::string error;
    if (!WriteIfChanged(out / kListFile, list, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    std::printf("model_gen: %zu models and %zu files in %s\n", descriptions.size(), files.size(), out.string().c_str());
    return 0;
}
