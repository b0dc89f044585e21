/*
 * Turns the saved percentage into the labels' scale: 150 gives 1.5, 250 is clamped to 2.
 */
#include "game/menus/TextScaleSetting.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "game/saved/PrefKeys.h"

float TextScaleSetting::factor() {
    return static_cast<float>(std::clamp(PrefKeys::opt_text_scale.value(), 100, 200)) / 100.0f;
}

void TextScaleSetting::apply() { engine::ui::Text::setTextScale(factor()); }
