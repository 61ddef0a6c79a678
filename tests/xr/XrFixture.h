// The fixture of the view-mode tests: a fresh engine, a real preferences store in a temporary
// directory and the view-settings store, as every scene with the view modes has them.
#pragma once

#include "persistence/XRSaveManager.h"
#include "platform/storage/PlayerPrefs.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"
#include "xr/LensCorrection.h"

namespace zentara::test {

class XrTest : public EngineTest {
protected:
    XrTest() {
        platform::PlayerPrefs::Open(dir.path());
        Make("XRSaveManager")->AddComponent<Quorin::XR::SaveManager>();
        LensCorrection::LensCorrectionMaterial = nullptr;  // the shared material outlives scenes
    }
    ~XrTest() override {
        LensCorrection::LensCorrectionMaterial = nullptr;
        platform::PlayerPrefs::Close();
    }
    Quorin::XR::SaveState& Views() { return Quorin::XR::SaveManager::Instance->state; }

    zentara::testing::TempDir dir;
};

}  // namespace zentara::test
