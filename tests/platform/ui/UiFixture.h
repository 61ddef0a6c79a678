// A screen-space canvas on a 1920 × 1080 screen with an EventSystem, and helpers to place
// widgets and press the mouse or a finger on them.
#pragma once

#include <string>

#include "platform/device/Application.h"
#include "platform/input/InputFeed.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/EngineFixture.h"

namespace zentara::test {

class UiTest : public EngineTest {
protected:
    UiTest() {
        platform::Screen::width = 1920;
        platform::Screen::height = 1080;
        canvas = MakeCanvas("Canvas", 0);
        events = MakeWith<platform::EventSystem>("EventSystem");
    }

    platform::Canvas* MakeCanvas(const std::string& name, int sortingOrder) {
        auto* c = MakeWith<platform::Canvas>(name);
        c->sortingOrder = sortingOrder;
        return c;
    }

    /// A child rectangle placed by its lower-left corner and size, in canvas units.
    platform::RectTransform& Place(platform::GameObject* go, platform::Rect r) {
        auto& rt = platform::RectTransform::Of(*go);
        rt.anchorMin = rt.anchorMax = {0, 0};
        rt.pivot = {0, 0};
        rt.anchoredPosition = {r.x, r.y};
        rt.sizeDelta = {r.width, r.height};
        return rt;
    }

    /// A button with an image, counting its clicks.
    platform::Button* MakeButton(const std::string& name, platform::Rect r, platform::Transform* parent = nullptr, int* clicks = nullptr) {
        platform::GameObject* go = Make(name, parent ? parent : &canvas->transform());
        go->AddComponent<platform::Image>();
        auto* b = go->AddComponent<platform::Button>();
        Place(go, r);
        if (clicks) b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }

    void Click(platform::Vector2 at) {
        platform::InputFeed::SetMousePosition(at);
        platform::InputFeed::PressMouseButton(0);
        Frames(1);
        platform::InputFeed::ReleaseMouseButton(0);
        Frames(1);
    }

    platform::Canvas* canvas = nullptr;
    platform::EventSystem* events = nullptr;
};

}  // namespace zentara::test
