/*
 * Writes animated values to an object found by its path below a root: vectors to its transform,
 * colours to its sprite or material. A path that finds nothing is ignored.
 */
#include "platform/render/Tween.h"

#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/GameObject.h"

namespace platform {
namespace {

Transform* Target(Transform& root, const std::string& path) { return path.empty() ? &root : root.Find(path); }

}  // namespace

void ApplyTweenValue(Transform& root, const std::string& path, TweenProperty property, Vector3 value) {
    Transform* t = Target(root, path);
    if (!t) return;
    switch (property) {
        case TweenProperty::LocalPosition: t->SetLocalPosition(value); break;
        case TweenProperty::LocalEulerAngles: t->SetLocalEulerAngles(value); break;
        case TweenProperty::LocalScale: t->SetLocalScale(value); break;
        case TweenProperty::Color: break;  // colours go through ApplyTweenColor
    }
}

void ApplyTweenColor(Transform& root, const std::string& path, Color value) {
    Transform* t = Target(root, path);
    if (!t) return;
    // Must be tried first: SpriteRenderer is itself a Renderer, and the search below would tint
    // its material instead.
    if (auto* sprite = t->gameObject().GetComponent<SpriteRenderer>()) {
        sprite->color = value;
        return;
    }
    // material() gives this renderer its own copy, so others sharing the material keep their
    // colour.
    if (auto* renderer = t->gameObject().GetComponent<Renderer>()) renderer->material().SetColor("_Color", value);
}

}  // namespace platform
