/*
 * Turns a validated description tree into live objects in two passes. create() makes each object
 * with its components and children and records the live pointers in the `made` members;
 * setFields() then assigns field values, with resolve() following references through those
 * pointers. The passes must keep this order, since a reference may name something later in the
 * tree.
 */
#include "engine/scene_io/SceneBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace engine {

std::vector<GameObject*> SceneBuilder::build(const std::vector<std::unique_ptr<ObjectDescription>>& roots,
                                             GameObject* parent) {
    std::vector<GameObject*> out;
    out.reserve(roots.size());
    // All roots are created before any field is set, so a field under the first root can refer to
    // an object under the second.
    for (const auto& r : roots) create(*r, parent);
    for (const auto& r : roots) {
        setFields(*r);
        out.push_back(r->made);
    }
    return out;
}

GameObject* SceneBuilder::build(ObjectDescription& root, GameObject* parent) {
    create(root, parent);
    setFields(root);
    return root.made;
}

void SceneBuilder::create(ObjectDescription& desc, GameObject* parent) {
    GameObject* o = GameObject::create(desc.name, parent);
    desc.made = o;
    o->setTag(desc.tag);
    // Before children exist, so that they are made inactive in the hierarchy from the start.
    o->setActive(desc.active);
    Transform& t = o->transform();
    t.setLocalPosition(desc.position);
    t.setLocalEulerAngles(desc.rotation);
    t.setLocalScale(desc.scale);
    for (auto& c : desc.components) {
        std::unique_ptr<Component> made = c->type->create();
        made->setEnabled(c->enabled);
        // Ownership moves to the object; the description keeps only a plain pointer for
        // setFields() and resolve().
        c->made = &o->addComponent(std::move(made));
    }
    for (auto& ch : desc.children) create(*ch, o);
}

// Reads `made`, so the target must already have been created. Null or unresolved references become
// an empty Value, and lists are resolved item by item, keeping their length and order.
Value SceneBuilder::resolve(const PendingValue& v) {
    switch (v.kind) {
        case PendingValue::Kind::Plain:
            return v.plain;
        case PendingValue::Kind::Object:
            return !v.ref || v.ref->isNull || !v.ref->target ? Value() : Value(v.ref->target->made);
        case PendingValue::Kind::Component:
            return !v.ref || v.ref->isNull || !v.ref->targetComponent ? Value()
                                                                      : Value(v.ref->targetComponent->made);
        case PendingValue::Kind::List: {
            Value::List items;
            items.reserve(v.items.size());
            for (const PendingValue& i : v.items) items.push_back(resolve(i));
            return Value(std::move(items));
        }
    }
    return Value();
}

void SceneBuilder::setFields(ObjectDescription& root) {
    // An explicit stack replaces recursion here. Children are pushed in reverse so they pop in
    // file order: for A, B the stack gets B then A, and A's whole subtree is done before B.
    std::vector<ObjectDescription*> stack{&root};
    while (!stack.empty()) {
        ObjectDescription* o = stack.back();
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
