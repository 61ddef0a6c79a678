#include "xr/AntiDrift.h"

#include "platform/math/Mathf.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Transform.h"
#include "platform/time/Time.h"
#include "xr/AntiDriftGo.h"

using namespace platform;

void AntiDrift::Awake() {
    if (!instance) {
        DontDestroyOnLoad(&gameObject());
        instance = this;
    } else if (instance.get() != this) {
        Destroy(&gameObject());
    }
}

void AntiDrift::OnClickAntiDrift() {
    checkingDrift = false;
    calculateDrift = false;
}

// A scene without a rotator (the menus) has nothing to measure or correct.
void AntiDrift::Drift() {
    AntiDriftGo* rotator = AntiDriftGo::instance.get();
    if (!rotator || !rotator->head) return;
    head = rotator->head;
    if (!checkingDrift) {
        oldY = head->transform().eulerAngles().y;
        timer = 0;
        checkingDrift = true;
        driftValue = 0;
    }
    timer += Time::deltaTime;
    if (timer >= 1.0f && !calculateDrift) {
        calculateDrift = true;
        newY = head->transform().eulerAngles().y;
        // The shortest signed turn: a yaw that passes through 0/360 (359 to 1) drifted 2, not 358.
        driftValue = Mathf::DeltaAngle(newY, oldY);
        rotator->driftValue = driftValue;
    }
}
