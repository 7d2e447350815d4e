/*
 * Two GLSL program pairs as raw strings: one transforms, optionally bends, lights and fogs scene
 * geometry, the other draws flat canvas batches. Each vertex stage hands its outputs to its
 * fragment stage by name and type, so such a change must be made in both strings of a pair. Both
 * pairs share attribute locations for position, colour and UV, and location 1, the normal, is read
 * by the scene pair alone. Everything else arrives through uniforms set before a draw.
 */
#pragma once
// GLSL sources of the window backend. Engine-internal.

namespace engine::gl {

// Bending happens in world space, between model and view, and leaves z alone. BendOffset is
// continuous and keeps its final value past the section: with s = 0, l = 10 it gives 12.5 at z = 5
// and 25 from z = 10 on. CurveWorld subtracts the value and the slope at the viewpoint, so a bend
// has neither shift nor tilt there; hills subtract height only, so their slope remains. A length
// of zero or less disables a section and avoids dividing by it. Normals are not bent, while
// vDistance is measured after bending.
inline constexpr const char* kSceneVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;

uniform mat4 uModel;
uniform mat4 uView;
uniform mat4 uProj;
uniform mat3 uNormalMatrix;
uniform vec4 uMainTexST;
uniform int uCurved;
uniform vec3 uViewPoint;
uniform vec3 uHCurve[2];   // start, length, strength
uniform vec3 uVCurve[2];
uniform vec2 uConstCurve;  // horizontal, vertical

out vec3 vNormal;
out vec4 vColor;
out vec2 vUv;
out float vDistance;

// Sideways offset of a bend section with unit curvature: +1 over its first half, -1 over the second.
float BendOffset(float z, float s, float l) {
    if (l <= 0.0) return 0.0;
    float t = clamp(z - s, 0.0, l);
    float h = 0.5 * l;
    return t < h ? 0.5 * t * t : h * h - 0.5 * (l - t) * (l - t);
}
float BendSlope(float z, float s, float l) {
    if (l <= 0.0 || z <= s || z >= s + l) return 0.0;
    float t = z - s;
    return t < 0.5 * l ? t : l - t;
}
// Height profile of a hill section: 0 at both ends, 1 in the middle.
float HillHeight(float z, float s, float l) {
    if (l <= 0.0 || z <= s || z >= s + l) return 0.0;
    float k = sin(3.14159265 * (z - s) / l);
    return k * k;
}

vec3 CurveWorld(vec3 p) {
    float v = uViewPoint.z;
    float d = p.z - v;
    float x = uConstCurve.x * d * d;
    float y = uConstCurve.y * d * d;
    for (int i = 0; i < 2; ++i) {
        vec3 c = uHCurve[i];
        x += c.z * (BendOffset(p.z, c.x, c.y) - BendOffset(v, c.x, c.y) - BendSlope(v, c.x, c.y) * d);
        vec3 h = uVCurve[i];
        y += h.z * (HillHeight(p.z, h.x, h.y) - HillHeight(v, h.x, h.y));
    }
    return vec3(p.x + x, p.y + y, p.z);
}

void main() {
    vec3 world = (uModel * vec4(aPosition, 1.0)).xyz;
    if (uCurved != 0) world = CurveWorld(world);
    vec4 viewPos = uView * vec4(world, 1.0);
    gl_Position = uProj * viewPos;
    vNormal = uNormalMatrix * aNormal;
    vColor = aColor;
    vUv = aUv * uMainTexST.xy + uMainTexST.zw;
    vDistance = length(viewPos.xyz);
}
)";

// The alpha test runs first, on texture times tint times vertex colour. Meshes without normals
// take full light, which avoids normalising a zero vector. uLightDir is not normalised here, so it
// must arrive at unit length. Level fog is applied before mode fog, which therefore covers it;
// neither changes alpha. Linear fog with start 10 and end 30 leaves half the colour at distance
// 20, and the 0.0001 floor prevents division by zero when both are equal.
inline constexpr const char* kSceneFragmentShader = R"(#version 330 core
in vec3 vNormal;
in vec4 vColor;
in vec2 vUv;
in float vDistance;

uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uLit;
uniform int uHasNormals;
uniform vec3 uLightDir;    // the way the light travels
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform float uAlphaCutoff;  // < 0: no alpha test
uniform int uLevelFog;
uniform vec4 uLevelFogColor;
uniform vec2 uLevelFogParams;  // density, offset
uniform int uFogMode;          // 0 off, 1 linear, 2 exponential, 3 exponential squared
uniform vec4 uFogColor;
uniform vec3 uFogParams;       // density, start, end

out vec4 fragColor;

void main() {
    vec4 c = texture(uMainTex, vUv) * uColor * vColor;
    if (uAlphaCutoff >= 0.0 && c.a < uAlphaCutoff) discard;
    if (uLit != 0) {
        float ndl = uHasNormals != 0 ? max(dot(normalize(vNormal), -uLightDir), 0.0) : 1.0;
        c.rgb *= uAmbient + uLightColor * ndl;
    }
    if (uLevelFog != 0) {
        float f = 1.0 - exp(-uLevelFogParams.x * max(vDistance - uLevelFogParams.y, 0.0));
        c.rgb = mix(c.rgb, uLevelFogColor.rgb, clamp(f, 0.0, 1.0));
    }
    if (uFogMode != 0) {
        float visible = 1.0;
        if (uFogMode == 1) visible = (uFogParams.z - vDistance) / max(uFogParams.z - uFogParams.y, 0.0001);
        else if (uFogMode == 2) visible = exp(-uFogParams.x * vDistance);
        else { float k = uFogParams.x * vDistance; visible = exp(-k * k); }
        c.rgb = mix(uFogColor.rgb, c.rgb, clamp(visible, 0.0, 1.0));
    }
    fragColor = c;
}
)";

// The incoming z is dropped, so canvas depth cannot come from the vertices.
inline constexpr const char* kCanvasVertexShader = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aUv;
uniform mat4 uProj;
out vec4 vColor;
out vec2 vUv;
void main() {
    gl_Position = uProj * vec4(aPosition.xy, 0.0, 1.0);
    vColor = aColor;
    vUv = aUv;
}
)";

// Grey is computed after tinting and leaves alpha alone; the weights sum to 1, so white stays
// white.
inline constexpr const char* kCanvasFragmentShader = R"(#version 330 core
in vec4 vColor;
in vec2 vUv;
uniform sampler2D uMainTex;
uniform vec4 uColor;
uniform int uGray;
out vec4 fragColor;
void main() {
    fragColor = texture(uMainTex, vUv) * vColor * uColor;
    if (uGray != 0) fragColor.rgb = vec3(dot(fragColor.rgb, vec3(0.299, 0.587, 0.114)));
    // Fully transparent texels draw nothing, not even into the stencil: a round mask sprite masks a
    // circle, not its whole quad.
    if (fragColor.a < 0.001) discard;
}
)";

}  // namespace engine::gl
