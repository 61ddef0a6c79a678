#include "enemies/effects/ColorPulse.h"

#include "platform/render/SpriteRenderer.h"
#include "platform/time/Time.h"
#include "platform/ui/Text.h"

using namespace platform;

// Either may be missing; with neither the swings run without a visible effect.
void ColorPulse::OnEnable() {
    spriteRenderer = GetComponent<SpriteRenderer>();
    text = GetComponent<Text>();
    StartRoutine(LerpToColor(1));
}

Routine ColorPulse::LerpToColor(std::size_t to) {
    const std::size_t from = 1 - to;
    timer = 0;
    // A swing of no length (or none at all: NaN) is a change of colour, a frame each.
    if (!(transitionTime > 0)) {
        Show(colors.at(to));
        co_await NextFrame{};
    }
    while (timer < transitionTime) {
        timer += Time::unscaledDeltaTime;
        Show(Color::Lerp(colors.at(from), colors.at(to), timer / transitionTime));
        co_await NextFrame{};
    }
    StartRoutine(LerpToColor(from));
}

void ColorPulse::Show(Color c) {
    if (spriteRenderer) spriteRenderer->color = c;
    if (text) text->color = c;
}
