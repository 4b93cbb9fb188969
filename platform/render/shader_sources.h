// GLSL of the draw pass, shared by OpenGL 3.3 core and OpenGL ES 3.0 (GpuProgram adds the
// version line). Only platform/render includes this.
#pragma once

// Instanced meshes: per vertex position, normal, uv; per instance the model matrix and a tint.
inline constexpr const char kMeshVertexShader[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aModel0;
layout(location = 4) in vec4 aModel1;
layout(location = 5) in vec4 aModel2;
layout(location = 6) in vec4 aModel3;
layout(location = 7) in vec4 aTint;
uniform mat4 uView;
uniform mat4 uProjection;
out vec3 vWorldPosition;
out vec3 vNormal;
out vec4 vTint;
out float vDepth;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorldPosition = world.xyz;
    vNormal = transpose(inverse(mat3(model))) * aNormal;
    vTint = aTint;
    vec4 eye = uView * world;
    vDepth = -eye.z;
    gl_Position = uProjection * eye;
}
)";

// Declarations every surface shader shares: light, fog and the varyings of the mesh shader.
#define QUIBBET_SURFACE_COMMON        \
    "in vec3 vWorldPosition;\n"       \
    "in vec3 vNormal;\n"              \
    "in vec4 vTint;\n"                \
    "in float vDepth;\n"              \
    "uniform vec3 uCameraPosition;\n" \
    "uniform vec3 uLightDirection;\n" \
    "uniform vec3 uLightColor;\n"     \
    "uniform vec3 uAmbient;\n"        \
    "uniform vec4 uColor;\n"          \
    "uniform vec4 uEmissionColor;\n"  \
    "out vec4 fragColor;\n" QUIBBET_FOG_FUNCTION

// Linear fog over view depth, the distance along the camera's axis. `keep` is the share of the
// surface colour that survives: with a range of 10 to 50, depth 20 gives (50 - 20) / 40 = 0.75,
// anything nearer than 10 stays at 1 and anything beyond 50 is pure fog colour. The 1e-4 floor
// avoids a division by zero when start and end are equal. QUIBBET_SURFACE_COMMON may name this
// macro before its definition because macros expand where they are used, so both only have to
// exist before the first shader below.
#define QUIBBET_FOG_FUNCTION                                                                 \
    "uniform vec4 uFogColor;\n"                                                              \
    "uniform vec2 uFogRange;\n"                                                              \
    "uniform float uFogOn;\n"                                                                \
    "vec3 ApplyFog(vec3 color, float depth) {\n"                                             \
    "    if (uFogOn < 0.5) return color;\n"                                                  \
    "    float keep = clamp((uFogRange.y - depth) / max(uFogRange.y - uFogRange.x, 1e-4),\n" \
    "                       0.0, 1.0);\n"                                                    \
    "    return mix(uFogColor.rgb, color, keep);\n"                                          \
    "}\n"

// Lit: ambient, one directional light, a Blinn-Phong highlight.
inline constexpr const char kStandardFragmentShader[] = QUIBBET_SURFACE_COMMON R"(
uniform float uGlossiness;
uniform float uShininess;
void main() {
    vec3 n = normalize(vNormal);
    vec3 v = normalize(uCameraPosition - vWorldPosition);
    vec4 base = uColor * vTint;
    float diffuse = max(dot(n, uLightDirection), 0.0);
    float specular = 0.0;
    if (diffuse > 0.0) {
        vec3 h = normalize(uLightDirection + v);
        specular = pow(max(dot(n, h), 0.0), max(uShininess, 1.0)) * uGlossiness;
    }
    vec3 color = base.rgb * (uAmbient + uLightColor * diffuse) + uLightColor * specular +
                 uEmissionColor.rgb;
    fragColor = vec4(ApplyFog(color, vDepth), base.a);
}
)";

// Cel-shaded: hard light bands tinted by _ColorDim / _ColorDark and a rim on the lit side. The
// lit band is the material's own colour: the light only decides where the bands fall.
inline constexpr const char kFlatkitFragmentShader[] = QUIBBET_SURFACE_COMMON R"(
uniform vec4 uColorDim;
uniform vec4 uColorDark;
uniform float uBands;
uniform vec4 uRimColor;
uniform float uRimSize;
float Edge(float edge, float x) { return smoothstep(edge - 0.01, edge + 0.01, x); }
void main() {
    vec4 base = uColor * vTint;
    vec3 color = base.rgb;
    if (uBands > 1.5) {
        vec3 n = normalize(vNormal);
        float ndl = dot(n, uLightDirection);
        vec3 band = mix(uColorDim.rgb, vec3(1.0), Edge(0.1, ndl));
        if (uBands > 2.5) {
            band = mix(uColorDark.rgb, mix(uColorDim.rgb, vec3(1.0), Edge(0.45, ndl)),
                       Edge(-0.15, ndl));
        }
        color = base.rgb * band;
        vec3 v = normalize(uCameraPosition - vWorldPosition);
        float rim = Edge(1.0 - uRimSize, 1.0 - max(dot(n, v), 0.0)) * Edge(0.0, ndl);
        color = mix(color, uRimColor.rgb, rim * uRimColor.a);
    }
    fragColor = vec4(ApplyFog(color + uEmissionColor.rgb, vDepth), base.a);
}
)";

// Uses neither the normal, the light nor the emission colour, though the shared block declares
// them; DrawBatches accordingly sets no emission for this shader. Fog still applies, and only to
// the colour: alpha passes through unchanged, so a distant transparent surface takes on the fog
// colour but stays as transparent as before.
inline constexpr const char kUnlitFragmentShader[] = QUIBBET_SURFACE_COMMON R"(
void main() {
    vec4 base = uColor * vTint;
    fragColor = vec4(ApplyFog(base.rgb, vDepth), base.a);
}
)";

// Trails: world-space strip vertices with their own colours.
inline constexpr const char kTrailVertexShader[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
out vec4 vColor;
out float vDepth;
void main() {
    vec4 eye = uView * vec4(aPosition, 1.0);
    vDepth = -eye.z;
    vColor = aColor;
    gl_Position = uProjection * eye;
}
)";

// The colour arrives blended between the strip's vertices, so the gradient sampled at each trail
// point runs smoothly along the ribbon. It takes the fog function without the surface block, whose
// varyings the trail vertex shader does not write, and therefore declares vDepth and fragColor
// itself.
inline constexpr const char kTrailFragmentShader[] = QUIBBET_FOG_FUNCTION R"(
in vec4 vColor;
in float vDepth;
out vec4 fragColor;
void main() {
    fragColor = vec4(ApplyFog(vColor.rgb, vDepth), vColor.a);
}
)";

// Particles: a unit quad per particle, turned to the camera; per instance centre + size, colour.
inline constexpr const char kParticleVertexShader[] = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 3) in vec4 aCenterSize;
layout(location = 4) in vec4 aColor;
uniform mat4 uView;
uniform mat4 uProjection;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vCorner;
out vec4 vColor;
out float vDepth;
void main() {
    vec3 world = aCenterSize.xyz + (uCameraRight * aPosition.x + uCameraUp * aPosition.y) *
                 aCenterSize.w;
    vec4 eye = uView * vec4(world, 1.0);
    vDepth = -eye.z;
    vCorner = aPosition.xy;
    vColor = aColor;
    gl_Position = uProjection * eye;
}
)";

// vCorner is the position on the quad before scaling, so the round shape is the same at any
// particle size. Alpha is full up to 0.3 from the centre and fades to nothing at 0.5; at 0.4 the
// smoothstep is halfway and gives 0.5. Fragments with no alpha left are discarded before the fog
// is worked out. With uSquare set the whole quad keeps the particle's own alpha.
inline constexpr const char kParticleFragmentShader[] = QUIBBET_FOG_FUNCTION R"(
in vec2 vCorner;
in vec4 vColor;
in float vDepth;
uniform float uSquare;
out vec4 fragColor;
void main() {
    float alpha = uSquare > 0.5 ? 1.0 : 1.0 - smoothstep(0.3, 0.5, length(vCorner));
    if (alpha <= 0.0) discard;
    fragColor = vec4(ApplyFog(vColor.rgb, vDepth), vColor.a * alpha);
}
)";

// Sky: one triangle over the whole screen; the colour follows the view direction's height.
inline constexpr const char kSkyVertexShader[] = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(gl_VertexID == 1 ? 3.0 : -1.0, gl_VertexID == 2 ? 3.0 : -1.0);
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

inline constexpr const char kSkyFragmentShader[] = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec4 uColor;
uniform vec4 uSkyTop;
uniform vec4 uSkyHorizon;
uniform vec4 uSkyBottom;
uniform vec2 uSkyExponents;
out vec4 fragColor;
void main() {
    vec4 near = uInverseViewProjection * vec4(vNdc, -1.0, 1.0);
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 direction = normalize(far.xyz / far.w - near.xyz / near.w);
    float y = clamp(direction.y, -1.0, 1.0);
    vec3 color;
    if (y >= 0.0) {
        color = mix(uSkyHorizon.rgb, uSkyTop.rgb, 1.0 - pow(1.0 - y, max(uSkyExponents.x, 0.01)));
    } else {
        color = mix(uSkyHorizon.rgb, uSkyBottom.rgb,
                    1.0 - pow(1.0 + y, max(uSkyExponents.y, 0.01)));
    }
    fragColor = vec4(color * uColor.rgb, 1.0);
}
)";

#undef QUIBBET_SURFACE_COMMON
#undef QUIBBET_FOG_FUNCTION
