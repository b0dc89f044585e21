#pragma once

#include <optional>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
}

/// The few widget properties the services set on their dialogs and backgrounds: an image's
/// colour, a text and its colour, a rectangle's size in pixels. They go through the widgets'
/// designer fields by name ("Image.color", "Text.text", "Text.color", "RectTransform.sizeDelta"), so
/// an object without such a widget logs one line and is left as it was.
namespace service_ui {

void setImageColor(engine::GameObject* object, engine::Color color);
void setText(engine::GameObject* object, const std::string& text);
void setTextColor(engine::GameObject* object, engine::Color color);
void setSize(engine::GameObject* object, engine::Vec2 sizePixels);

[[nodiscard]] std::optional<engine::Color> imageColor(const engine::GameObject* object);
[[nodiscard]] std::optional<std::string> text(const engine::GameObject* object);
[[nodiscard]] std::optional<engine::Color> textColor(const engine::GameObject* object);
[[nodiscard]] std::optional<engine::Vec2> size(const engine::GameObject* object);

}  // namespace service_ui
