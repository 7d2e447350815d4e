/*
 * Collects a glTF document as an editable JSON tree, `doc`, beside one growing byte buffer, `bin`.
 * Accessor appends values to the buffer and returns an index; Mesh and Node take such indices and
 * return their own, so things are normally built before whatever refers to them. Text and Glb each
 * work on a copy of the tree and add the list of buffers only there, so one builder can be edited
 * further and written out in both forms.
 */
#pragma once
// Test helper: small glTF 2.0 documents written by hand (JSON with the buffer as a base64 data URI, or a
// ".glb"), so that each test can break exactly one thing.
#include <cstdint>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace gltf_test {

using json = nlohmann::json;

constexpr int kFloat = 5126, kUByte = 5121, kUShort = 5123, kUInt = 5125;

inline std::string Base64(const std::string& in) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  size_t i = 0;
  for (; i + 2 < in.size(); i += 3) {
    // The casts to uint8_t keep bytes of 0x80 and above from being sign-extended into the
    // neighbouring bits. Three bytes become four 6-bit digits, so "abc" gives "YWJj".
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8) | uint8_t(in[i + 2]);
    for (int s = 18; s >= 0; s -= 6) out.push_back(k[(v >> s) & 63]);
  }
  // One leftover byte gives two digits and two pads ("a" is "YQ=="), and two give three digits and
  // one pad ("ab" is "YWI="). An empty input or a multiple of three takes neither branch.
  if (i + 1 == in.size()) {
    uint32_t v = uint8_t(in[i]) << 16;
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], '=', '='};
  } else if (i + 2 == in.size()) {
    uint32_t v = (uint8_t(in[i]) << 16) | (uint8_t(in[i + 1]) << 8);
    out += {k[(v >> 18) & 63], k[(v >> 12) & 63], k[(v >> 6) & 63], '='};
  }
  return out;
}

class Builder {
 public:
  json doc = {{"asset", {{"version", "2.0"}}}, {"scenes", json::array({{{"nodes", json::array()}}})}, {"scene", 0},
              {"nodes", json::array()}, {"meshes", json::array()}, {"accessors", json::array()},
              {"bufferViews", json::array()}};
  std::string bin;
  json moreBuffers = json::array();  // buffers after the builder's own (buffer 0)

  // `values` is a flat list of numbers, so nine floats as VEC3 make a count of 3. The buffer is
  // first padded to a multiple of 4, because three index bytes would otherwise leave the next
  // floats misaligned. The caller has to pass a componentType that fits T.
  template <class T>
  int Accessor(const std::vector<T>& values, int componentType, const char* type, bool normalized = false) {
    while (bin.size() % 4) bin.push_back('\0');
    json view = {{"buffer", 0}, {"byteOffset", bin.size()}, {"byteLength", values.size() * sizeof(T)}};
    bin.append(reinterpret_cast<const char*>(values.data()), values.size() * sizeof(T));
    doc["bufferViews"].push_back(view);
    const int comps = std::string(type) == "SCALAR" ? 1 : std::string(type) == "VEC2" ? 2 : std::string(type) == "VEC3" ? 3
                    : std::string(type) == "MAT4" ? 16 : 4;
    json a = {{"bufferView", doc["bufferViews"].size() - 1}, {"componentType", componentType},
              {"count", values.size() / static_cast<size_t>(comps)}, {"type", type}};
    if (normalized) a["normalized"] = true;
    doc["accessors"].push_back(a);
    return static_cast<int>(doc["accessors"].size()) - 1;
  }
  int Floats(const std::vector<float>& v, const char* type) { return Accessor(v, kFloat, type); }

  // A mesh of one primitive; returns the mesh index.
  int Mesh(const std::string& name, json attributes, int indices = -1, int mode = 4, int material = -1) {
    // An index list or material of -1 is left out of the JSON altogether, which glTF reads as not
    // indexed and as the default material.
    json prim = {{"attributes", attributes}, {"mode", mode}};
    if (indices >= 0) prim["indices"] = indices;
    if (material >= 0) prim["material"] = material;
    doc["meshes"].push_back({{"name", name}, {"primitives", json::array({prim})}});
    return static_cast<int>(doc["meshes"].size()) - 1;
  }
  // A node (a root of the scene unless a parent is given).
  int Node(json node, int parent = -1) {
    doc["nodes"].push_back(node);
    const int index = static_cast<int>(doc["nodes"].size()) - 1;
    // A parent has to exist already. Its "children" array comes into being with the first child,
    // so leaves have no such key.
    if (parent < 0)
      doc["scenes"][0]["nodes"].push_back(index);
    else
      doc["nodes"][static_cast<size_t>(parent)]["children"].push_back(index);
    return index;
  }

  // A triangle (glTF space) with indices, normals and a UV set: mesh "Tri" on node "Tri".
  void Triangle(int indexType = kUShort) {
    // The order is relied on: in a fresh builder the positions become accessor 0 and buffer view
    // 0, which tests patch by number. An indexType other than the three makes a triangle without
    // indices.
    const int pos = Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}, "VEC3");
    const int nrm = Floats({0, 0, 1, 0, 0, 1, 0, 0, 1}, "VEC3");
    const int uv = Floats({0, 0, 1, 0, 0, 1}, "VEC2");
    int idx = -1;
    if (indexType == kUByte) idx = Accessor(std::vector<uint8_t>{0, 1, 2}, kUByte, "SCALAR");
    if (indexType == kUShort) idx = Accessor(std::vector<uint16_t>{0, 1, 2}, kUShort, "SCALAR");
    if (indexType == kUInt) idx = Accessor(std::vector<uint32_t>{0, 1, 2}, kUInt, "SCALAR");
    Node({{"name", "Tri"}, {"mesh", Mesh("Tri", {{"POSITION", pos}, {"NORMAL", nrm}, {"TEXCOORD_0", uv}}, idx)}});
  }

  std::string Text() const {
    json d = doc;
    d["buffers"] = json::array(
        {{{"byteLength", bin.size()}, {"uri", "data:application/octet-stream;base64," + Base64(bin)}}});
    for (const json& extra : moreBuffers) d["buffers"].push_back(extra);
    return d.dump();
  }

  // The binary form: header, JSON chunk, BIN chunk.
  std::string Glb() const {
    json d = doc;
    // Buffer 0 has no URI here, which in a .glb means that its bytes are the binary chunk.
    // byteLength stays the unpadded size, so the chunk may be up to three bytes longer.
    d["buffers"] = json::array({{{"byteLength", bin.size()}}});
    for (const json& extra : moreBuffers) d["buffers"].push_back(extra);
    // Both chunks must end on a multiple of 4. The JSON is filled up with spaces, which still
    // parse, and the binary data with zeros.
    std::string text = d.dump();
    while (text.size() % 4) text.push_back(' ');
    std::string payload = bin;
    while (payload.size() % 4) payload.push_back('\0');
    std::string out = "glTF";
    auto u32 = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
    u32(2);
    // The total counts the 12-byte header and 8 bytes in front of each chunk: 300 bytes of JSON
    // and 40 of data make 368.
    u32(static_cast<uint32_t>(12 + 8 + text.size() + 8 + payload.size()));
    u32(static_cast<uint32_t>(text.size()));
    u32(0x4E4F534A);
    out += text;
    u32(static_cast<uint32_t>(payload.size()));
    u32(0x004E4942);
    out += payload;
    return out;
  }
};

}  // namespace gltf_test
