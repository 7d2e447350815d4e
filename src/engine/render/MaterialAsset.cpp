/*
 * Builds a Material from a parsed JSON document, and separately checks the document's shape.
 * Reading settles the shader first, creates the material on it, then applies the members one by
 * one through the material's setters. Problems go to the ReadContext, whose scopes follow the
 * nesting of the JSON, and a material is returned even when parts of the document are wrong. The
 * shape check reports through its return value instead and needs no context.
 */
#include "engine/render/MaterialAsset.h"

#include <cctype>
#include <string>

#include "engine/render/ShaderAsset.h"
#include "engine/render/Texture.h"
#include "engine/serialize/MathFields.h"
#include "engine/serialize/ObjectRefs.h"

namespace engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa".
bool ParseHexColor(std::string_view text, Color& out) {
    // Seven characters are '#' and three channels, nine add alpha. In "#ff000080" the pair "ff"
    // gives 255 / 255 = 1 and "80" gives 128 / 255, about 0.5.
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha keeps this 1 when the text has only six digits.
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        int hi = HexDigit(text[i + 1]), lo = HexDigit(text[i + 2]);
        if (hi < 0 || lo < 0) return false;
        channels[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    // Written only once every digit has parsed, so on failure the caller's colour is unchanged.
    out = Color(channels[0], channels[1], channels[2], channels[3]);
    return true;
}

// A string is only ever read as a hex colour; a bad one warns and leaves value as the caller set
// it. Any other JSON goes to the Color codec.
void ReadColor(Color& value, JsonValue json, ReadContext& ctx) {
    std::string_view text;
    if (json.getString(text)) {
        if (!ParseHexColor(text, value)) ctx.warn("'" + std::string(text) + "' is not a colour (#rrggbb or #rrggbbaa)");
        return;
    }
    Codec<Color>::Read(value, json, ctx);
}

// Must name every member ReadMaterialAsset handles: one left out here is reported as unknown
// before its branch is reached. "shader" is listed although it is read ahead of the loop, so that
// the loop passes over it quietly.
const char* const kMembers[] = {"shader", "renderQueue", "keywords", "colors", "floats",
                                "vectors", "textures", "enableInstancing"};

bool IsMember(std::string_view key) {
    for (const char* m : kMembers)
        if (key == m) return true;
    return false;
}

}  // namespace

std::string CheckMaterialDocument(JsonValue doc) {
    if (!doc.isObject()) return "a material must be a JSON object";
    std::string why;
    doc.forEachMember([&](std::string_view key, JsonValue v) {
        // The walk visits the remaining members even after a fault, so this keeps the first reason
        // found.
        if (!why.empty()) return;
        if (key == "shader" && !v.isString()) why = "\"shader\" must be a shader name";
        if ((key == "colors" || key == "floats" || key == "vectors" || key == "textures") && !v.isObject())
            why = "\"" + std::string(key) + "\" must be an object of properties by name";
        if (key == "keywords" && !v.isArray()) why = "\"keywords\" must be an array of names";
        if (key == "renderQueue" && !v.isNumber()) why = "\"renderQueue\" must be a number";
    });
    return why;
}

std::shared_ptr<Material> ReadMaterialAsset(JsonValue doc, std::string_view name, ReadContext& ctx) {
    // Stays in use when the member is absent or is not a string. A name that is not registered
    // gives nullptr instead, which the Material constructor turns into the error shader.
    ShaderAsset* shader = ShaderAsset::Find("Standard");
    if (JsonValue s = doc.find("shader"); !s.missing()) {
        ReadContext::Scope scope(ctx, std::string_view("shader"));
        std::string_view shaderName;
        if (!s.getString(shaderName)) {
            ctx.mismatch("shader name", s);
        } else if (ShaderAsset* found = ShaderAsset::Find(shaderName)) {
            shader = found;
        } else {
            ctx.warn("shader '" + std::string(shaderName) + "' not found; the error shader is used");
            shader = nullptr;
        }
    }
    // The shader must be settled by now, wherever it stands in the document, because the float and
    // vector reads below start from its defaults.
    auto material = std::make_shared<Material>(shader);
    material->name(name);
    if (!doc.isObject()) {
        ctx.mismatch("material object", doc);
        return material;
    }
    doc.forEachMember([&](std::string_view key, JsonValue value) {
        // The return leaves only the lambda, so reading goes on with the next member.
        if (!IsMember(key)) return ctx.unknownField(key);
        ReadContext::Scope scope(ctx, key);
        if (key == "renderQueue") {
            int32_t queue = -1;
            Codec<int32_t>::Read(queue, value, ctx);
            material->renderQueue(queue);
        } else if (key == "enableInstancing") {
            bool on = false;
            Codec<bool>::Read(on, value, ctx);
            material->enableInstancing(on);
        } else if (key == "keywords") {
            std::vector<std::string> keywords;
            Codec<std::vector<std::string>>::Read(keywords, value, ctx);
            // EnableKeyword ignores repeats and keeps the list sorted, so the document may list
            // keywords in any order.
            for (const std::string& k : keywords) material->EnableKeyword(k);
        } else if (key == "colors" || key == "floats" || key == "vectors" || key == "textures") {
            if (!value.isObject()) return ctx.mismatch("object of properties by name", value);
            value.forEachMember([&](std::string_view property, JsonValue v) {
                ReadContext::Scope inner(ctx, property);
                if (key == "colors") {
                    // Starts from opaque white, not from the shader's default as floats and
                    // vectors do.
                    Color c(1.0f, 1.0f, 1.0f, 1.0f);
                    ReadColor(c, v, ctx);
                    material->SetColor(property, c);
                } else if (key == "floats") {
                    // Starts from the value in force, normally the shader's default. The result is
                    // then set on the material, so it no longer follows the default if the shader
                    // is changed later.
                    float f = material->GetFloat(property);
                    Codec<float>::Read(f, v, ctx);
                    material->SetFloat(property, f);
                } else if (key == "vectors") {
                    // Colours and vectors share one store, so a property named in both blocks
                    // starts here from the colour if that block came first.
                    Vector4 vec = material->GetVector(property);
                    Codec<Vector4>::Read(vec, v, ctx);
                    material->SetVector(property, vec);
                } else {
                    // The value is either the reference itself or an object that holds it under
                    // "texture". An object with only a scale or offset is allowed and gets a slot
                    // without a texture.
                    JsonValue textureRef = v.isObject() ? v.find("texture") : v;
                    Ptr<Texture> texture;
                    if (!textureRef.missing()) Codec<Ptr<Texture>>::Read(texture, textureRef, ctx);
                    material->SetTexture(property, texture.get());
                    if (v.isObject()) {
                        v.forEachMember([&](std::string_view k, JsonValue tv) {
                            ReadContext::Scope t(ctx, k);
                            if (k == "scale") {
                                // A slot that was just made has scale (1, 1) and offset (0, 0), so
                                // these reads start from neutral values.
                                Vector2 s = material->GetTextureScale(property);
                                Codec<Vector2>::Read(s, tv, ctx);
                                material->SetTextureScale(property, s);
                            } else if (k == "offset") {
                                Vector2 o = material->GetTextureOffset(property);
                                Codec<Vector2>::Read(o, tv, ctx);
                                material->SetTextureOffset(property, o);
                            } else if (k != "texture") {
                                // "texture" was read above and is exempt. The scope carries the
                                // member's name, so the message does not repeat it.
                                ctx.warn("unknown texture member");
                            }
                        });
                    }
                }
            });
        }
    });
    return material;
}

}  // namespace engine
