#pragma once
// The lists the renderer walks every frame: enabled renderers, lights and particle systems, kept by the
// components themselves as they are enabled and disabled. Engine-internal. Main thread only.
#include <vector>

namespace engine {

class Light;
class ParticleSystem;
class Renderer;

namespace RenderRegistry {

void Add(Renderer* r);
void Remove(Renderer* r);
const std::vector<Renderer*>& renderers();

void Add(Light* l);
void Remove(Light* l);
const std::vector<Light*>& lights();

void Add(ParticleSystem* p);
void Remove(ParticleSystem* p);
const std::vector<ParticleSystem*>& particleSystems();

}  // namespace RenderRegistry

}  // namespace engine
