/*
 * Walks the live objects once and files pointers to their enabled renderers, particle systems and
 * first directional light by kind. The lists own nothing, so they are good only while those
 * components live, and Collect refills them from empty on each call.
 */
#include "platform/render/gl/SceneDraws.h"

#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Find.h"

namespace platform::gl {

void SceneDraws::Collect() {
    meshes.clear();
    sprites.clear();
    lines.clear();
    particles.clear();
    light = nullptr;
    for (auto& object : detail::World::Objects()) {
        if (!object->activeInHierarchy() || object->destroying()) continue;
        ParticleSystem* system = nullptr;
        Renderer* effectRenderer = nullptr;
        for (auto& component : object->components()) {
            Component* c = component.get();
            if (!c->enabled()) continue;
            if (auto* r = dynamic_cast<Renderer*>(c)) {
                if (auto* m = dynamic_cast<MeshRenderer*>(r)) {
                    if (m->mesh) meshes.push_back(m);
                } else if (auto* s = dynamic_cast<SpriteRenderer*>(r)) {
                    if (s->sprite) sprites.push_back(s);
                } else if (auto* l = dynamic_cast<LineRenderer*>(r)) {
                    if (l->positionCount() >= 2) lines.push_back(l);
                } else {
                    // A renderer of none of the three kinds above is kept for the particle system
                    // on the same object; with several, the last one wins.
                    effectRenderer = r;
                }
            } else if (auto* p = dynamic_cast<ParticleSystem*>(c)) {
                system = p;
            } else if (auto* lt = dynamic_cast<Light*>(c)) {
                if (!light && lt->type == LightType::Directional) light = lt;
            }
        }
        // Paired after the component loop, since the renderer may come before or after the system
        // on its object.
        if (system && system->particleCount() > 0) particles.push_back({system, effectRenderer});
    }
}

}  // namespace platform::gl
