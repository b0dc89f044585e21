#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;
struct ObjectDescription;
struct ComponentDescription;

/// An Object or Component reference as written. A null reference has `isNull` set and no target.
struct PendingReference {
    bool isNull = false;
    bool resolved = false;
    int scope = 0;              // which file's paths apply (see SceneReader)
    std::string path;           // as written, from the scene root or template root
    std::string componentType;  // Component: the type named in the file
    std::string where;          // "file: /pointer" for messages about this reference
    ObjectDescription* target = nullptr;
    ComponentDescription* targetComponent = nullptr;
};

/// A field value read from a file and checked against the field's shape. Plain values are ready;
/// references hold the path as written until the reader resolves them to the object (and
/// component) they name; the builder then turns those into live pointers.
/// A read scene is kept for the next load of it, tens of thousands of these for the level: the
/// few references keep their strings apart, so a plain value costs 80 bytes instead of 200.
struct PendingValue {
    enum class Kind { Plain, Object, Component, List };
    Kind kind = Kind::Plain;
    Value plain;                            // Plain
    std::vector<PendingValue> items;        // List
    std::unique_ptr<PendingReference> ref;  // Object and Component; never null for them
};

/// One field of a component as the file sets it.
struct FieldSetting {
    const FieldInfo* field = nullptr;
    PendingValue value;
};

/// One component of an object, with the fields the file sets (others keep the class defaults).
struct ComponentDescription {
    const ComponentType* type = nullptr;
    bool enabled = true;
    std::vector<FieldSetting> fields;
    Component* made = nullptr;  // set by the builder
};

/// One object of a validated scene or template tree, templates already expanded.
struct ObjectDescription {
    std::string name = "GameObject";
    std::string tag = "Untagged";
    bool active = true;
    Vec3 position{};
    Vec3 rotation{};  // Euler degrees
    Vec3 scale{1.0f, 1.0f, 1.0f};
    std::vector<std::unique_ptr<ComponentDescription>> components;
    std::vector<std::unique_ptr<ObjectDescription>> children;
    ObjectDescription* parent = nullptr;
    GameObject* made = nullptr;  // set by the builder
};

/// A validated scene: its root objects in order.
struct SceneSpec {
    std::vector<std::unique_ptr<ObjectDescription>> roots;
};

}  // namespace engine
