/*
 * Keeps an RGBA picture as bytes on the CPU and copies it to a GL texture only when its name is
 * asked for. Pixel writes touch just the byte vector, so after an upload they reach the GPU only
 * once MarkModified has set the flag that GlTexture checks. The GL name is paired with a GPU
 * generation, and a new generation means a new name and a full upload.
 */
#include "platform/render/texture.h"

#include "platform/log/log.h"
#include "platform/render/gpu.h"

#include <epoxy/gl.h>

#include <glm/common.hpp>

#include <cmath>

namespace {

int AtLeastOne(int size, const char* what) {
    if (size >= 1) return size;
    Log::Error("Texture {} {} refused; using 1", what, size);
    return 1;
}

// Clamping first keeps the result inside a byte, and rounding goes to the nearest step: 0.5 gives
// 127.5, stored as 128.
uint8_t ToByte(float value) {
    return static_cast<uint8_t>(std::lround(glm::clamp(value, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

Texture::Texture(int width, int height)
    : width_(AtLeastOne(width, "width")),
      height_(AtLeastOne(height, "height")),
      pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0) {}

Texture::~Texture() {
    Gpu::ReleaseTexture(glName, nameGeneration);
}

void Texture::SetPixel(int x, int y, glm::vec4 color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    // Rows follow each other without gaps: in a picture 4 wide, point (1, 2) starts at byte (2 * 4
    // + 1) * 4 = 36.
    uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                4];
    p[0] = ToByte(color.r);
    p[1] = ToByte(color.g);
    p[2] = ToByte(color.b);
    p[3] = ToByte(color.a);
}

glm::vec4 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return glm::vec4(0.0f);
    const uint8_t* p =
        &pixels[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) *
                4];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
}

uint32_t Texture::GlTexture() {
    if (!Gpu::Available()) return 0;
    if (glName == 0 || nameGeneration != Gpu::Generation()) {
        glGenTextures(1, &glName);
        nameGeneration = Gpu::Generation();
        // A fresh name has no image yet, so the upload below must run even if the pixels did not
        // change.
        modified = true;
    }
    if (modified) {
        glBindTexture(GL_TEXTURE_2D, glName);
        // The filter is applied only during an upload, so a later change of `smooth` also needs
        // MarkModified.
        const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     pixels.data());
        modified = false;
    }
    return glName;
}
