#include "xr/LensCorrection.h"

#include "platform/render/Graphics.h"

using namespace platform;

void LensCorrection::CreateMat() {
    if (LensCorrectionMaterial) return;
    initStrengthX = strengthX;
    initStrengthY = strengthY;
    LensCorrectionMaterial = Material::Create(LensCorrectionShader);
    LensCorrectionMaterial->name = "LensCorrection";
    LensCorrectionMaterial->hideFlags = DontSave;
    LensCorrectionMaterial->SetFloat("_k", strengthX);
    LensCorrectionMaterial->SetFloat("_kcube", strengthY);
}

void LensCorrection::Start() {
    if (useDistortion && !LensCorrectionMaterial) CreateMat();
}

// A change of strengths drops the shared material, so the next CreateMat builds it anew with
// this component's values; a component whose strengths still match what it last built keeps
// whatever material is there, even one another component built with other values.
void LensCorrection::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    if (!enabled()) return;
    if (StrengthsChanged()) LensCorrectionMaterial = nullptr;
    CreateMat();
    if (useDistortion) Graphics::Blit(source, destination, LensCorrectionMaterial);
    else Graphics::Blit(source, destination);
}

bool LensCorrection::LeavesImageUnchanged() const {
    if (!useDistortion) return true;
    const bool rebuilt = !LensCorrectionMaterial || StrengthsChanged();
    const float k = rebuilt ? strengthX : LensCorrectionMaterial->GetFloat("_k");
    const float kcube = rebuilt ? strengthY : LensCorrectionMaterial->GetFloat("_kcube");
    return k == 0 && kcube == 0;
}
