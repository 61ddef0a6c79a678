// A component that writes every hook it receives into a shared log, for order tests.
#pragma once

#include <string>
#include <vector>

#include "platform/scene/GameObject.h"

namespace zentara::test {

using Log = std::vector<std::string>;

class Recorder : public platform::Component {
public:
    Log* log = nullptr;
    std::string label = "r";

    void Awake() override { Write("Awake"); }
    void OnEnable() override { Write("OnEnable"); }
    void Start() override { Write("Start"); }
    void Update() override { Write("Update"); }
    void FixedUpdate() override { Write("FixedUpdate"); }
    void LateUpdate() override { Write("LateUpdate"); }
    void OnDisable() override { Write("OnDisable"); }
    void OnDestroy() override { Write("OnDestroy"); }

private:
    void Write(const char* hook) {
        if (log) log->push_back(label + "." + hook);
    }
};

}  // namespace zentara::test
