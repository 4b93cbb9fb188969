// What the running world shows: its cameras, mesh renderers, trails and particle systems, kept
// as a World service. The components add themselves when constructed and leave when destroyed;
// the draw pass and Camera::Main read the lists (and skip what is disabled or inactive).
#pragma once

#include <algorithm>
#include <vector>

class Camera;
class MeshRenderer;
class ParticleSystem;
class TrailRenderer;

class RenderScene {
public:
    /// The running world's scene (created on first use), or nullptr when no world runs.
    static RenderScene* Current();

    std::vector<Camera*> cameras;
    std::vector<MeshRenderer*> renderers;
    std::vector<TrailRenderer*> trails;
    std::vector<ParticleSystem*> particleSystems;

    /// Removes `item`, keeping the order of the others (creation order is the draw order).
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        list.erase(std::remove(list.begin(), list.end(), item), list.end());
    }
};
