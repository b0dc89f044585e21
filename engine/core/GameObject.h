#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace engine {

class World;

/// A scene object: name, tag, active flag, parent and ordered children, a transform and
/// components. Created and owned by the running World; destroyed at the end of the frame in
/// which destroy() was asked for.
class GameObject {
public:
    /// Creates an active object (under `parent`, or as a root of the current scene).
    static GameObject* create(std::string name, GameObject* parent = nullptr);
    /// Marks `object` and its children for destruction at the end of this frame. Null is ignored.
    static void destroy(GameObject* object);
    /// The first object active in the hierarchy whose tag is `tag`, in scene order; null if none.
    [[nodiscard]] static GameObject* findWithTag(std::string_view tag);
    /// Every object active in the hierarchy with that tag, in scene order.
    [[nodiscard]] static std::vector<GameObject*> findAllWithTag(std::string_view tag);
    /// The same into `out` (cleared first): no allocation once it has held the most.
    static void findAllWithTag(std::string_view tag, std::vector<GameObject*>& out);
    /// The first active object with that name, or for "a/b/c" the path from a root; null if none.
    [[nodiscard]] static GameObject* find(std::string_view nameOrPath);

    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;
    ~GameObject();

    [[nodiscard]] const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void setTag(std::string tag);
    [[nodiscard]] bool compareTag(std::string_view tag) const { return tag_ == tag; }
    /// A stable id, unique for the life of the process.
    [[nodiscard]] std::uint64_t id() const { return id_; }

    /// The object's own flag.
    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    /// Own flag and every parent's.
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    /// Switches the object; runs enable/disable steps of the subtree's components as needed.
    /// Deactivating stops their timed sequences.
    void setActive(bool on);

    [[nodiscard]] Transform& transform() { return transform_; }
    [[nodiscard]] const Transform& transform() const { return transform_; }

    [[nodiscard]] GameObject* parent() const { return parent_; }
    /// Moves the object under `parent` (null: a root), keeping its world pose when asked.
    void setParent(GameObject* parent, bool keepWorldPose = true);
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    /// Child by index; null when out of range, which is logged once per object (a scene that
    /// lacks a part the code expects).
    [[nodiscard]] GameObject* child(int index) const;
    /// Direct child by name, or for "a/b" the path below this object; null when none.
    [[nodiscard]] GameObject* findChild(std::string_view nameOrPath) const;
    /// The index of this object among its parent's children (or among the roots).
    [[nodiscard]] int siblingIndex() const;
    /// Path from the scene root, names joined by "/".
    [[nodiscard]] std::string path() const;
    /// True when `other` is this object or below it.
    [[nodiscard]] bool isAncestorOf(const GameObject& other) const;

    /// Adds a component; when the object is active it wakes and enables at once (unless a
    /// World::Batch is open).
    template <class T, class... Args>
    T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        detail::FramePhases::mark(ref);
        attach(std::move(c));
        return ref;
    }
    /// Adds an already-made component (the scene loader's path).
    Component& addComponent(std::unique_ptr<Component> component) { return attach(std::move(component)); }

    template <class T>
    [[nodiscard]] T* getComponent() const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (T* t = componentCast<T>(c.get())) return t;
        }
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (T* t = componentCast<T>(c.get())) out.push_back(t);
        }
        return out;
    }
    /// The first component of type T on this object for which `pred` holds, or null; allocates
    /// nothing (getComponents builds a list).
    template <class T, class Pred>
    [[nodiscard]] T* findComponent(Pred&& pred) const {
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (T* t = componentCast<T>(c.get()); t && pred(*t)) return t;
        }
        return nullptr;
    }
    /// On this object or below it, depth first; inactive objects only when asked.
    template <class T>
    [[nodiscard]] T* getComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !activeInHierarchy_) return nullptr;
        if (T* t = getComponent<T>()) return t;
        for (const auto& ch : children_)
            if (T* t = ch->getComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    [[nodiscard]] std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        collect<T>(out, includeInactive);
        return out;
    }
    /// On this object or above it.
    template <class T>
    [[nodiscard]] T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (T* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    /// The first component whose registered type name is `typeName`.
    [[nodiscard]] Component* getComponent(std::string_view typeName) const;
    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    /// Marks one component for destruction at the end of the frame.
    void destroyComponent(Component& component);

    /// Keeps this root object (and its subtree) alive across scene loads.
    void dontDestroyOnLoad();
    [[nodiscard]] bool persistent() const { return persistent_; }
    /// destroy() was asked for (the object lives until the end of the frame).
    [[nodiscard]] bool destroyed() const { return destroyed_; }

    /// Physics use: sends contact steps to every enabled component of this object.
    void sendTriggerEnter(Collider& other);
    void sendTriggerStay(Collider& other);
    void sendTriggerExit(Collider& other);
    void sendCollisionEnter(const Collision& collision);

    [[nodiscard]] const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

private:
    friend class World;
    friend class Component;
    friend class ObjectRef;
    GameObject(World& world, std::string name);

    Component& attach(std::unique_ptr<Component> component);
    void refreshActive(bool parentActive);
    template <class T>
    void collect(std::vector<T*>& out, bool includeInactive) const {
        if (!includeInactive && !activeInHierarchy_) return;
        for (const auto& c : components_) {
            if (c->destroyed_) continue;
            if (T* t = componentCast<T>(c.get())) out.push_back(t);
        }
        for (const auto& ch : children_) ch->collect<T>(out, includeInactive);
    }

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    std::uint64_t id_ = 0;
    std::uint32_t slot_ = 0;  // in the World's slot table, for checked references
    mutable bool warnedChildIndex_ = false;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    bool destroyRequested_ = false;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Transform transform_{*this};
};

template <class T>
T* Component::getComponent() const {
    return owner_->getComponent<T>();
}

}  // namespace engine
