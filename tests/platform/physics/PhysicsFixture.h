// Helpers of the physics tests: colliders placed in one line, and a listener that writes every
// trigger contact into a shared log as "receiver<other".
#pragma once

#include <string>
#include <vector>

#include "platform/physics/BoxCollider.h"
#include "platform/physics/CapsuleCollider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/SphereCollider.h"
#include "platform/scene/Transform.h"
#include "support/EngineFixture.h"

namespace zentara::test {

using ContactLog = std::vector<std::string>;

class ContactListener : public platform::Component {
public:
    ContactLog* log = nullptr;
    int enters = 0;

    void OnTriggerEnter(platform::Collider& other) override {
        ++enters;
        if (log) log->push_back(gameObject().name + "<" + other.gameObject().name);
    }
};

// Moves its object by a fixed offset every physics step.
class StepMover : public platform::Component {
public:
    platform::Vector3 perStep;
    void FixedUpdate() override { transform().Translate(perStep, platform::Space::World); }
};

class PhysicsTest : public EngineTest {
protected:
    PhysicsTest() { app.SetFrameTime(0.02); }  // one physics step per frame

    // The object is placed first, then the collider added, as templates do.
    platform::GameObject* Placed(const std::string& name, platform::Vector3 position, platform::Transform* parent = nullptr) {
        platform::GameObject* go = Make(name, parent);
        go->transform().SetPosition(position);
        return go;
    }
    platform::SphereCollider* Sphere(const std::string& name, platform::Vector3 position, float radius, bool trigger = false) {
        auto* c = Placed(name, position)->AddComponent<platform::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    platform::BoxCollider* Box(const std::string& name, platform::Vector3 position, platform::Vector3 size, bool trigger = false) {
        auto* c = Placed(name, position)->AddComponent<platform::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    platform::CapsuleCollider* Capsule(const std::string& name, platform::Vector3 position, float radius, float height,
                                       int direction, bool trigger = false) {
        auto* c = Placed(name, position)->AddComponent<platform::CapsuleCollider>();
        c->radius = radius;
        c->height = height;
        c->direction = direction;
        c->isTrigger = trigger;
        return c;
    }
    ContactListener* Listen(platform::Component* onObject) {
        auto* l = onObject->gameObject().AddComponent<ContactListener>();
        l->log = &contacts;
        return l;
    }

    ContactLog contacts;
};

}  // namespace zentara::test
