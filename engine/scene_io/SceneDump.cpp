/*
 * Walks a World from its roots down and writes each object, with its transform, components and
 * children, as an ordered JSON object. Component fields are fetched through their FieldInfo
 * getters, and toJson picks the JSON form from the field's shape. Defaults such as an enabled flag
 * that is true, and empty child lists, are left out. SceneDump::scene first installs a SceneLoader
 * and loads the wanted scene, then hands the engine's world to the same walk.
 */
#include "engine/scene_io/SceneDump.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/core/ComponentType.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/scene_io/SceneLoader.h"

namespace engine {
using json = nlohmann::ordered_json;

namespace {

// The shortest decimal that reads back as the same float ("0.1", not 0.10000000149011612).
json number(float f) {
    // A float's shortest form takes well under 32 characters, which leaves room for the terminator
    // that to_chars does not write and strtod needs.
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, f);
    if (ec != std::errc()) return static_cast<double>(f);
    *end = '\0';
    return std::strtod(buf, nullptr);
}

json vec(std::initializer_list<float> parts) {
    json a = json::array();
    for (float p : parts) a.push_back(number(p));
    return a;
}

// Euler angles come back from a quaternion with float noise (9.999999): a ten-thousandth of a
// degree is finer than any designer sets, and keeps a dump that is loaded again unchanged.
json degrees(Vec3 e) {
    // Worked in double: 9.999999 times 10000 is 99999.99, which rounds to 100000 and gives back
    // 10.
    auto round = [](float d) { return static_cast<float>(std::round(static_cast<double>(d) * 1e4) / 1e4); };
    return vec({round(e.x), round(e.y), round(e.z)});
}

json objectRef(const GameObject* o) { return o ? json(o->path()) : json(nullptr); }

// A Value holding another type than the shape promises gives a null pointer from get and is
// written as null; a list in that state becomes an empty array.
json toJson(const Value& v, const FieldShape& shape) {
    switch (shape.kind) {
        case FieldKind::Bool:
            return v.get<bool>() ? json(*v.get<bool>()) : json(nullptr);
        case FieldKind::Int:
            return v.get<int>() ? json(*v.get<int>()) : json(nullptr);
        case FieldKind::Float:
            return v.get<float>() ? number(*v.get<float>()) : json(nullptr);
        case FieldKind::String:
        case FieldKind::Resource:
            return v.get<std::string>() ? json(*v.get<std::string>()) : json(nullptr);
        case FieldKind::Vec2:
            if (const Vec2* p = v.get<Vec2>()) return vec({p->x, p->y});
            return nullptr;
        case FieldKind::Vec3:
            if (const Vec3* p = v.get<Vec3>()) return vec({p->x, p->y, p->z});
            return nullptr;
        case FieldKind::Rotation:
            if (const Vec3* p = v.get<Vec3>()) return degrees(*p);
            return nullptr;
        case FieldKind::Color:
            if (const Color* c = v.get<Color>()) return vec({c->r, c->g, c->b, c->a});
            return nullptr;
        case FieldKind::Enum:
            if (const int* i = v.get<int>()) {
                // An index without a name is written as the bare number, so the value still shows:
                // with three names, 1 gives the second name and 7 gives 7.
                if (*i >= 0 && static_cast<size_t>(*i) < shape.enumNames.size())
                    return shape.enumNames[static_cast<size_t>(*i)];
                return *i;
            }
            return nullptr;
        case FieldKind::Object:
            if (GameObject* const* o = v.get<GameObject*>()) return objectRef(*o);
            return nullptr;
        case FieldKind::ComponentRef:
            // Two tests: the outer pointer is null when the value is of another type, the inner
            // one when the reference is unset.
            if (Component* const* c = v.get<Component*>(); c && *c)
                return json{{"object", (*c)->gameObject().path()}, {"type", (*c)->typeName()}};
            return nullptr;
        case FieldKind::List: {
            json a = json::array();
            if (const Value::List* l = v.get<Value::List>(); l && shape.element)
                for (const Value& e : *l) a.push_back(toJson(e, *shape.element));
            return a;
        }
    }
    return nullptr;
}

json component(const Component& c) {
    json out = {{"type", c.typeName()}};
    if (!c.enabled()) out["enabled"] = false;
    json fields = json::object();
    for (const FieldInfo& f : c.type().fields) fields[f.name] = toJson(f.get(c), f.shape);
    if (!fields.empty()) out["fields"] = std::move(fields);
    return out;
}

json object(const GameObject& o) {
    const Transform& t = o.transform();
    const Vec3 p = t.localPosition();
    const Vec3 r = t.localEulerAngles();
    const Vec3 s = t.localScale();
    json out = {{"name", o.name()}, {"tag", o.tag()}, {"active", o.activeSelf()}};
    json tr = {{"position", vec({p.x, p.y, p.z})}, {"rotation", degrees(r)}};
    // Three exactly equal factors collapse to one number, which readTransform spreads over the
    // axes again: (2, 2, 2) becomes 2, while (1, 2, 1) stays a list.
    tr["scale"] = (s.x == s.y && s.y == s.z) ? number(s.x) : vec({s.x, s.y, s.z});
    out["transform"] = std::move(tr);
    if (!o.components().empty()) {
        json list = json::array();
        for (const auto& c : o.components())
            if (!c->gameObject().destroyed()) list.push_back(component(*c));
        out["components"] = std::move(list);
    }
    if (o.childCount() > 0) {
        json list = json::array();
        for (const auto& ch : o.children()) list.push_back(object(*ch));
        out["children"] = std::move(list);
    }
    return out;
}

}  // namespace

std::string SceneDump::world(const World& world) {
    json objects = json::array();
    for (const auto& r : world.roots()) objects.push_back(object(*r));
    json doc = {{"objects", std::move(objects)}};
    // Names set by code may hold bytes that are not UTF-8: replace them rather than fail.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

std::optional<std::string> SceneDump::scene(const std::string& contentDir, int buildIndex) {
    std::unique_ptr<Engine> own;
    // A private Engine lives until the dump string is made and is destroyed on return. With an
    // Engine already running, the new scene source and the load act on that one.
    if (!Engine::exists()) own = std::make_unique<Engine>();
    Engine& engine = Engine::current();
    if (!SceneLoader::install(engine, contentDir)) return std::nullopt;
    if (!engine.loadSceneNow(buildIndex)) return std::nullopt;
    return world(engine.world());
}

}  // namespace engine
