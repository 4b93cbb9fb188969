/*
 * Keeps one process-wide record of the GL context, an alive flag plus a counter, and uses it to
 * decide whether a mesh's GL names can still be used. Each new context raises the counter, and
 * BindMesh stamps its value on the mesh, so a differing stamp marks names from an earlier context.
 * Such names are replaced at the next bind and not passed to a delete call.
 */
#include "platform/render/gpu.h"

#include "platform/render/mesh.h"

#include <epoxy/gl.h>

#include <cstddef>

namespace {

bool contextAlive = false;
int generation = 0;

}  // namespace

bool Gpu::Available() {
    return contextAlive;
}

int Gpu::Generation() {
    return generation;
}

void Gpu::ContextCreated() {
    contextAlive = true;
    ++generation;
}

void Gpu::ContextDestroyed() {
    contextAlive = false;
}

bool Gpu::BindMesh(Mesh& mesh) {
    if (!contextAlive || mesh.indices.empty() || mesh.vertices.empty()) return false;
    if (mesh.vao == 0 || mesh.bufferGeneration != generation) {
        // Buffers of an earlier context died with it.
        glGenVertexArrays(1, &mesh.vao);
        glGenBuffers(1, &mesh.vbo);
        glGenBuffers(1, &mesh.ebo);
        mesh.bufferGeneration = generation;
        // New buffers hold no data, so the upload below must run even if the mesh itself did not
        // change.
        mesh.modified = true;
    }
    glBindVertexArray(mesh.vao);
    // The vertex array remembers the attribute layout and the index buffer, so an unchanged mesh
    // needs no more than the bind above.
    if (!mesh.modified) return true;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(Vertex)),
                 mesh.vertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.ebo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)),
                 mesh.indices.data(), GL_STATIC_DRAW);
    const auto stride = static_cast<GLsizei>(sizeof(Vertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<void*>(offsetof(Vertex, uv)));
    mesh.modified = false;
    return true;
}

void Gpu::ReleaseMesh(Mesh& mesh) {
    // GL hands out the same small numbers again in a new context, so deleting a stale name could
    // destroy an unrelated object.
    if (contextAlive && mesh.vao != 0 && mesh.bufferGeneration == generation) {
        glDeleteVertexArrays(1, &mesh.vao);
        glDeleteBuffers(1, &mesh.vbo);
        glDeleteBuffers(1, &mesh.ebo);
    }
    mesh.vao = mesh.vbo = mesh.ebo = 0;
}

void Gpu::ReleaseTexture(uint32_t name, int madeIn) {
    if (contextAlive && name != 0 && madeIn == generation) glDeleteTextures(1, &name);
}
