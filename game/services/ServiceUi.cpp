#include "game/services/ServiceUi.h"

#include "engine/core/Component.h"
#include "engine/core/ComponentType.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace service_ui {

namespace {

struct Property {
    const char* type;
    const char* field;
};
constexpr Property kImageColor{"Image", "color"};
constexpr Property kText{"Text", "text"};
constexpr Property kTextColor{"Text", "color"};
constexpr Property kSize{"RectTransform", "sizeDelta"};

void set(engine::GameObject* object, Property p, const engine::Value& v) {
    if (!object) return;
    engine::Component* c = object->getComponent(p.type);
    const engine::FieldInfo* f = c ? c->type().findField(p.field) : nullptr;
    if (!f || !f->set(*c, v))
        engine::Log::write("cannot set " + std::string(p.type) + "." + p.field + " on " + object->path());
}

template <class T>
std::optional<T> get(const engine::GameObject* object, Property p) {
    if (!object) return std::nullopt;
    engine::Component* c = object->getComponent(p.type);
    const engine::FieldInfo* f = c ? c->type().findField(p.field) : nullptr;
    if (!f) return std::nullopt;
    engine::Value v = f->get(*c);
    if (const T* t = v.get<T>()) return *t;
    return std::nullopt;
}

}  // namespace

void setImageColor(engine::GameObject* object, engine::Color color) { set(object, kImageColor, color); }
void setText(engine::GameObject* object, const std::string& text) { set(object, kText, text); }
void setTextColor(engine::GameObject* object, engine::Color color) { set(object, kTextColor, color); }
void setSize(engine::GameObject* object, engine::Vec2 sizePixels) { set(object, kSize, sizePixels); }

std::optional<engine::Color> imageColor(const engine::GameObject* object) { return get<engine::Color>(object, kImageColor); }
std::optional<std::string> text(const engine::GameObject* object) { return get<std::string>(object, kText); }
std::optional<engine::Color> textColor(const engine::GameObject* object) { return get<engine::Color>(object, kTextColor); }
std::optional<engine::Vec2> size(const engine::GameObject* object) { return get<engine::Vec2>(object, kSize); }

}  // namespace service_ui
