#include "engine/scene_io/SceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<GameObject*> SceneBuilder::build(const std::vector<std::unique_ptr<ObjectSpec>>& roots, GameObject* parent) {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    for (const auto& r : roots) create(*r, parent);
    for (const auto& r : roots) {
        setFields(*r);
        out.push_back(r->made);
    }
    return out;
}

GameObject* SceneBuilder::build(ObjectSpec& root, GameObject* parent) {
    create(root, parent);
    setFields(root);
    return root.made;
}

void SceneBuilder::create(ObjectSpec& spec, GameObject* parent) {
    GameObject* o = GameObject::create(spec.name, parent);
    spec.made = o;
    o->setTag(spec.tag);
    // Before children exist, so that they are made inactive in the hierarchy from the start.
    o->setActive(spec.active);
    Transform& t = o->transform();
    t.setLocalPosition(spec.position);
    t.setLocalEulerAngles(spec.rotation);
    t.setLocalScale(spec.scale);
    for (auto& c : spec.components) {
        std::unique_ptr<Component> made = c->type->create();
        made->setEnabled(c->enabled);
        c->made = &o->addComponent(std::move(made));
    }
    for (auto& ch : spec.children) create(*ch, o);
}

Value SceneBuilder::resolve(const PendingValue& v) {
    switch (v.kind) {
        case PendingValue::Kind::Plain: return v.plain;
        case PendingValue::Kind::Object: return v.isNull || !v.target ? Value() : Value(v.target->made);
        case PendingValue::Kind::Component:
            return v.isNull || !v.targetComponent ? Value() : Value(v.targetComponent->made);
        case PendingValue::Kind::List: {
            Value::List items;
            items.reserve(v.items.size());
            for (const PendingValue& i : v.items) items.push_back(resolve(i));
            return Value(std::move(items));
        }
    }
    return Value();
}

void SceneBuilder::setFields(ObjectSpec& root) {
    std::vector<ObjectSpec*> stack{&root};
    while (!stack.empty()) {
        ObjectSpec* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components)
            for (const FieldSetting& s : c->fields)
                if (!s.field->set(*c->made, resolve(s.value)))
                    Log::error(o->made->path() + ": " + c->type->name + "." + s.field->name +
                               " did not take its value from the file");
        for (auto it = o->children.rbegin(); it != o->children.rend(); ++it) stack.push_back(it->get());
    }
}

}  // namespace engine
