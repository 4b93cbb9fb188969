// An RGBA picture made by code (the interface's sprite atlas, icons). The pixels live on the CPU
// in every mode; in window mode the texture is uploaded to the GPU when first asked for its id,
// and again after MarkModified.
#pragma once

#include <glm/vec4.hpp>

#include <cstdint>
#include <vector>

class Texture {
public:
    /// Transparent black pixels; sizes below 1 become 1 with an error line.
    Texture(int width, int height);
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    /// Linear filtering (true) or nearest (false).
    bool smooth = true;

    int width() const { return width_; }
    int height() const { return height_; }
    /// 4 bytes per pixel (R, G, B, A), rows from the top.
    std::vector<uint8_t>& Pixels() { return pixels; }
    const std::vector<uint8_t>& Pixels() const { return pixels; }
    /// Colour components 0 … 1. Points outside the picture are ignored (Get: transparent).
    void SetPixel(int x, int y, glm::vec4 color);
    glm::vec4 GetPixel(int x, int y) const;
    /// Call after changing the pixels: the GPU copy is refreshed on the next GlTexture.
    void MarkModified() { modified = true; }

    /// The GL texture name, uploading first when needed; 0 without a GL context.
    uint32_t GlTexture();
    /// The id ImGui draw lists take (ImTextureID); nullptr without a GL context.
    void* ImGuiTextureId() { return reinterpret_cast<void*>(static_cast<uintptr_t>(GlTexture())); }

private:
    int width_;
    int height_;
    std::vector<uint8_t> pixels;
    /// The GL texture (0 until first asked for), the context it belongs to, and whether the
    /// pixels changed since it was filled.
    uint32_t glName = 0;
    int nameGeneration = 0;
    bool modified = true;
};
