// One linked GLSL program of the draw pass with the locations of the uniforms it uses. Sources
// are written once for OpenGL 3.3 core and OpenGL ES 3.0: the version line is added here.
// Only platform/render includes this.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

/// Every uniform any of the draw pass's programs reads.
enum class Uniform {
    Model,
    View,
    Projection,
    InverseViewProjection,
    CameraPosition,
    CameraRight,
    CameraUp,
    Color,
    EmissionColor,
    Glossiness,
    Shininess,
    ColorDim,
    ColorDark,
    Bands,
    RimColor,
    RimSize,
    SkyTop,
    SkyHorizon,
    SkyBottom,
    SkyExponents,
    LightDirection,
    LightColor,
    Ambient,
    FogColor,
    FogRange,
    FogOn,
    Square,
    Count,
};

class GpuProgram {
public:
    /// Compiles and links; on failure logs one error line with the compiler's message and
    /// returns false.
    bool Build(const char* name, const char* vertexSource, const char* fragmentSource);
    void Destroy();
    void Use() const;
    bool Valid() const { return id != 0; }

    /// Sets a uniform if this program has it.
    void Set(Uniform uniform, float value) const;
    void Set(Uniform uniform, const float* vec, int components) const;
    void SetMatrix(Uniform uniform, const float* matrix4) const;

private:
    uint32_t id = 0;
    std::array<int, static_cast<size_t>(Uniform::Count)> locations{};
};
