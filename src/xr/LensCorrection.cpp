#include "xr/LensCorrection.h"

#include <algorithm>
#include <cmath>

#include "platform/render/Graphics.h"
#include "platform/ui/Canvas.h"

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

void LensCorrection::OnDisable() { MapPointer(false); }

// A change of strengths drops the shared material, so the next CreateMat builds it anew with
// this component's values; a component whose strengths still match what it last built keeps
// whatever material is there, even one another component built with other values.
void LensCorrection::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    if (!enabled()) return;
    if (StrengthsChanged()) LensCorrectionMaterial = nullptr;
    CreateMat();
    MapPointer(useDistortion);
    if (useDistortion) {
        LensCorrectionMaterial->SetFloat("_fill", fillScreen ? 1.0f : 0.0f);
        Graphics::Blit(source, destination, LensCorrectionMaterial);
    } else {
        Graphics::Blit(source, destination);
    }
}

void LensCorrection::MapPointer(bool bent) {
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    if (!bent || !LensCorrectionMaterial) {
        camera->pictureToScene = nullptr;
        return;
    }
    const float k = LensCorrectionMaterial->GetFloat("_k"), kcube = LensCorrectionMaterial->GetFloat("_kcube");
    const float aspect = camera->aspect();
    const bool fill = fillScreen;
    camera->pictureToScene = [k, kcube, aspect, fill](Vector2 uv) { return Bend(uv, k, kcube, aspect, fill); };
}

// The same bend as the lens shader: r' = r (1 + k r^2 + kcube r^3), radii 1 at the corners.
Vector2 LensCorrection::Bend(Vector2 uv, float k, float kcube, float aspect, bool fill) {
    const Vector2 c{uv.x - 0.5f, uv.y - 0.5f};
    const float norm = 0.5f * std::sqrt(aspect * aspect + 1.0f);
    const Vector2 n{c.x * aspect / norm, c.y / norm};
    const float r2 = n.x * n.x + n.y * n.y;
    float f = 1.0f + r2 * (k + kcube * std::sqrt(r2));
    if (fill) f /= std::max(1.0f + k + kcube, 1e-3f);
    return {c.x * f + 0.5f, c.y * f + 0.5f};
}

Vector2 LensCorrection::WhereDrawn(const Camera& camera, Vector2 screenPoint) {
    auto* lens = camera.GetComponent<LensCorrection>();
    if (!lens || !lens->isActiveAndEnabled() || !lens->useDistortion || !LensCorrectionMaterial) return screenPoint;
    const Material& m = *LensCorrectionMaterial;
    const Vector2 unbent = camera.ScreenToViewportPoint(screenPoint);
    return camera.ViewportToScreenPoint(
        Unbend(unbent, m.GetFloat("_k"), m.GetFloat("_kcube"), camera.aspect(), lens->fillScreen));
}

Vector2 LensCorrection::WhereDrawn(const RectTransform& rect) {
    const Rect r = rect.screenRect();
    const Vector2 middle{r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    const Canvas* canvas = rect.canvas();
    const Camera* camera = canvas && canvas->renderMode == RenderMode::WorldSpace ? canvas->eventCamera() : nullptr;
    return camera ? WhereDrawn(*camera, middle) : middle;
}

// The bend moves points outward by a few per cent at most: stepping back by the miss settles.
Vector2 LensCorrection::Unbend(Vector2 source, float k, float kcube, float aspect, bool fill) {
    Vector2 uv = source;
    for (int i = 0; i < 24; ++i) {
        const Vector2 at = Bend(uv, k, kcube, aspect, fill);
        uv = {uv.x + (source.x - at.x), uv.y + (source.y - at.y)};
    }
    return uv;
}

bool LensCorrection::LeavesImageUnchanged() const {
    if (!useDistortion) return true;
    const bool rebuilt = !LensCorrectionMaterial || StrengthsChanged();
    const float k = rebuilt ? strengthX : LensCorrectionMaterial->GetFloat("_k");
    const float kcube = rebuilt ? strengthY : LensCorrectionMaterial->GetFloat("_kcube");
    return k == 0 && kcube == 0;
}
