#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

/// The few widget properties the services set on their dialogs and backgrounds: an image's
/// colour, a text and its colour, a rectangle's size. An object without the widget logs one
/// line and is left as it was; a null object is ignored.
namespace service_ui {

void setImageColor(engine::GameObject* object, engine::Color color);
void setText(engine::GameObject* object, const std::string& text);
void setTextColor(engine::GameObject* object, engine::Color color);
/// The rectangle's size in canvas units (pixels on a canvas that does not scale with the screen).
void setSize(engine::GameObject* object, engine::Vec2 size);

[[nodiscard]] std::optional<engine::Color> imageColor(const engine::GameObject* object);
[[nodiscard]] std::optional<std::string> text(const engine::GameObject* object);
[[nodiscard]] std::optional<engine::Color> textColor(const engine::GameObject* object);
[[nodiscard]] std::optional<engine::Vec2> size(const engine::GameObject* object);

}  // namespace service_ui
