#include "platform/services/AdPanel.h"

#include <cmath>

#include "platform/scene/Find.h"
#include "platform/time/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace platform {
namespace {

constexpr int kOverEverything = 32000;

GameObject& OverlayCanvas(const char* name) {
    GameObject* root = GameObject::Create(name);
    auto* canvas = root->AddComponent<Canvas>();
    canvas->sortingOrder = kOverEverything;
    root->AddComponent<CanvasScaler>()->matchWidthOrHeight = 0.5f;
    // A scene without an event system could never close the ad.
    if (!FindObjectOfType<EventSystem>()) root->AddComponent<EventSystem>();
    DontDestroyOnLoad(root);
    return *root;
}

RectTransform& Place(GameObject& go, Vector2 anchorMin, Vector2 anchorMax) {
    RectTransform& rect = RectTransform::Of(go);
    rect.anchorMin = anchorMin;
    rect.anchorMax = anchorMax;
    rect.sizeDelta = {0, 0};
    rect.anchoredPosition = {0, 0};
    return rect;
}

Text& Label(GameObject& parent, const std::string& name, const std::string& text, int size, Vector2 min, Vector2 max) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    Place(*go, min, max);
    auto* label = go->AddComponent<Text>();
    label->text = text;
    label->fontSize = size;
    label->alignment = TextAnchor::MiddleCenter;
    label->raycastTarget = false;
    return *label;
}

Button& ButtonOn(GameObject& parent, const std::string& name, Color color, Vector2 min, Vector2 max) {
    GameObject* go = GameObject::Create(name, &parent.transform());
    Place(*go, min, max);
    go->AddComponent<Image>()->color = color;
    return *go->AddComponent<Button>();
}

}  // namespace

AdPanel& AdPanel::Open(const std::string& title, double closableAfter, std::function<void()> onClose,
                       std::function<void()> onClick) {
    GameObject& root = OverlayCanvas(kName);
    auto* panel = root.AddComponent<AdPanel>();
    panel->closableAt = Time::realtimeSinceStartup + closableAfter;
    Button& body = ButtonOn(root, "Ad", Color(0.05f, 0.05f, 0.12f, 1), {0, 0}, {1, 1});
    body.onClick.AddListener([onClick] {
        if (onClick) onClick();
    });
    panel->adButton = &body;
    Label(body.gameObject(), "Title", "ADVERTISEMENT", 64, {0.1f, 0.55f}, {0.9f, 0.75f});
    Label(body.gameObject(), "Network", title, 32, {0.1f, 0.42f}, {0.9f, 0.52f});
    Button& close = ButtonOn(root, "Close", Color(0.85f, 0.85f, 0.85f, 1), {0.82f, 0.86f}, {0.97f, 0.96f});
    close.interactable = false;
    close.onClick.AddListener([onClose] {
        if (onClose) onClose();
    });
    panel->closeButton = &close;
    panel->countdown = &Label(close.gameObject(), "Label", "", 32, {0, 0}, {1, 1});
    panel->Update();
    return *panel;
}

void AdPanel::Update() {
    const double left = closableAt - Time::realtimeSinceStartup;
    closeButton->interactable = left <= 0;
    countdown->text = left <= 0 ? "Close" : "Close in " + std::to_string(static_cast<int>(std::ceil(left)));
    countdown->color = left <= 0 ? Color::black() : Color::gray();
}

void AdPanel::Dismiss() { Destroy(&gameObject()); }

void AdPanel::ShowBanner(const std::string& title, std::function<void()> onClick) {
    if (FindByName(kBannerName)) return;
    GameObject& root = OverlayCanvas(kBannerName);
    // The standard banner: 320 × 50 at the bottom centre, scaled with the screen.
    GameObject* strip = GameObject::Create("Banner", &root.transform());
    RectTransform& rect = RectTransform::Of(*strip);
    rect.anchorMin = rect.anchorMax = {0.5f, 0};
    rect.pivot = {0.5f, 0};
    rect.sizeDelta = {960, 150};
    strip->AddComponent<Image>()->color = Color(0.95f, 0.75f, 0.2f, 1);
    strip->AddComponent<Button>()->onClick.AddListener([onClick] {
        if (onClick) onClick();
    });
    Label(*strip, "Label", "AD  " + title, 36, {0, 0}, {1, 1}).color = Color::black();
}

}  // namespace platform
