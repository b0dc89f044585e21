/*
 * Reads and writes widget properties on game objects that may be null or lack the widget. The
 * setters go through widget(), which reports a missing widget in the log. The getters look the
 * component up themselves and stay quiet, so a caller can probe an object without filling the log.
 */
#include "game/services/ServiceUi.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace service_ui {

namespace {
// Null has two causes here: a null object passes silently, while an object without a W is logged
// with its path and `what`. Callers test the result before using it.
template <class W>
W* widget(engine::GameObject* object, const char* what) {
    if (!object) return nullptr;
    W* w = object->getComponent<W>();
    if (!w) engine::Log::write(object->path() + " has no " + what + " to set");
    return w;
}
}  // namespace

void setImageColor(engine::GameObject* object, engine::Color color) {
    if (auto* image = widget<engine::ui::Image>(object, "Image")) image->setColor(color);
}
void setText(engine::GameObject* object, const std::string& text) {
    if (auto* t = widget<engine::ui::Text>(object, "Text")) t->setText(text);
}
void setTextColor(engine::GameObject* object, engine::Color color) {
    if (auto* t = widget<engine::ui::Text>(object, "Text")) t->setColor(color);
}
void setSize(engine::GameObject* object, engine::Vec2 size) {
    if (auto* rect = widget<engine::ui::RectTransform>(object, "RectTransform")) rect->setSizeDelta(size);
}

// Empty for a null object as well as for one without an Image; the caller cannot tell which. The
// other getters follow the same pattern.
std::optional<engine::Color> imageColor(const engine::GameObject* object) {
    const auto* image = object ? object->getComponent<engine::ui::Image>() : nullptr;
    return image ? std::optional(image->color()) : std::nullopt;
}
std::optional<std::string> text(const engine::GameObject* object) {
    const auto* t = object ? object->getComponent<engine::ui::Text>() : nullptr;
    return t ? std::optional(t->text()) : std::nullopt;
}
std::optional<engine::Color> textColor(const engine::GameObject* object) {
    const auto* t = object ? object->getComponent<engine::ui::Text>() : nullptr;
    return t ? std::optional(t->color()) : std::nullopt;
}
std::optional<engine::Vec2> size(const engine::GameObject* object) {
    const auto* rect = object ? object->getComponent<engine::ui::RectTransform>() : nullptr;
    return rect ? std::optional(rect->sizeDelta()) : std::nullopt;
}

}  // namespace service_ui
