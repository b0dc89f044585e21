/*
 * Keeps the object tree: lookup, activation, re-parenting and the passing of collider events to
 * components. Each object is owned through a unique_ptr in its parent's children_ or the world's
 * roots_. Whether an object is active is cached in activeInHierarchy_, which refreshActive()
 * recomputes down the tree after setActive() or setParent(). Changes that concern the world are
 * reported to it, and destruction is left to it as well; until then the lookups pass over objects
 * already marked destroyed.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(World& world, std::string name) : world_(world), name_(std::move(name)) {}

GameObject::~GameObject() { world_.releaseSlot(slot_); }

GameObject* GameObject::create(std::string name, GameObject* parent) {
    return World::current().createObject(std::move(name), parent);
}

void GameObject::destroy(GameObject* object) {
    if (object) object->world_.markDestroyed(*object);
}

namespace {

// Searches depth first, an object before its children. An inactive object ends the search of its
// branch, since nothing below it can be active, while a destroyed one is passed over and its
// children are still searched.
GameObject* findTagged(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag) {
    for (const auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (o->compareTag(tag) && !o->destroyed()) return o.get();
        if (GameObject* hit = findTagged(o->children(), tag)) return hit;
    }
    return nullptr;
}

void collectTagged(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag,
                   std::vector<GameObject*>& out) {
    for (const auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (o->compareTag(tag) && !o->destroyed()) out.push_back(o.get());
        collectTagged(o->children(), tag, out);
    }
}

GameObject* findNamed(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name) {
    for (const auto& o : list) {
        if (!o->activeInHierarchy()) continue;
        if (o->name() == name && !o->destroyed()) return o.get();
        if (GameObject* hit = findNamed(o->children(), name)) return hit;
    }
    return nullptr;
}

// Matches one path segment per level and ignores whether objects are active. It backtracks over
// siblings of the same name: with two roots "A" of which only the second holds "B", "A/B" fails in
// the first and is found in the second.
GameObject* walk(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view path) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (const auto& o : list) {
        if (o->name() != head || o->destroyed()) continue;
        if (slash == std::string_view::npos) return o.get();
        if (GameObject* hit = walk(o->children(), path.substr(slash + 1))) return hit;
    }
    return nullptr;
}

}  // namespace

namespace {

constexpr std::string_view kUntagged = "Untagged";

bool lookedFor(const GameObject& o) { return o.activeInHierarchy() && !o.destroyed(); }

int depthOf(const GameObject* o) {
    int d = 0;
    for (; o->parent(); o = o->parent()) ++d;
    return d;
}

// Whether `a` comes before `b` in the depth-first scene order (an object before its children,
// siblings in order).
bool precedes(const GameObject* a, const GameObject* b,
              const std::vector<std::unique_ptr<GameObject>>& roots) {
    // The deeper object is lifted to the other's depth, then both climb until they share a parent,
    // and sibling order decides. With A holding B and then C, and C holding D, comparing D with B
    // lifts D to C; B is listed first, so D does not precede it.
    const int depthA = depthOf(a), depthB = depthOf(b);
    for (int d = depthA; d > depthB; --d) a = a->parent();
    for (int d = depthB; d > depthA; --d) b = b->parent();
    // The same object twice gives false here, as std::sort needs of its comparison.
    if (a == b) return depthA < depthB;  // one holds the other: the holder comes first
    while (a->parent() != b->parent()) {
        a = a->parent();
        b = b->parent();
    }
    const auto& siblings = a->parent() ? a->parent()->children() : roots;
    for (const auto& s : siblings) {
        if (s.get() == a) return true;
        if (s.get() == b) return false;
    }
    return false;
}

}  // namespace

GameObject* GameObject::findWithTag(std::string_view tag) {
    World& w = World::current();
    if (tag == kUntagged) return findTagged(w.roots(), tag);
    const std::vector<GameObject*>* list = w.taggedWith(tag);
    if (!list) return nullptr;
    GameObject* found = nullptr;
    // The tag list is not taken to be in scene order, so the scan keeps the earliest match, the
    // one a walk of the tree would meet first.
    for (GameObject* o : *list)
        if (lookedFor(*o) && (!found || precedes(o, found, w.roots()))) found = o;
    return found;
}

void GameObject::setTag(std::string tag) {
    if (tag == tag_) return;
    std::string old = std::move(tag_);
    tag_ = std::move(tag);
    world_.retagged(*this, old);
    world_.hierarchyChanged();
}

std::vector<GameObject*> GameObject::findAllWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    findAllWithTag(tag, out);
    return out;
}

void GameObject::findAllWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    World& w = World::current();
    out.clear();
    if (tag == kUntagged) {
        collectTagged(w.roots(), tag, out);
        return;
    }
    if (const std::vector<GameObject*>* list = w.taggedWith(tag))
        for (GameObject* o : *list)
            if (lookedFor(*o)) out.push_back(o);
    std::sort(out.begin(), out.end(),
              [&w](const GameObject* a, const GameObject* b) { return precedes(a, b, w.roots()); });
}

GameObject* GameObject::find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        // walk() passes through inactive objects, so the activity test comes afterwards and
        // applies to the first match alone.
        GameObject* o = walk(World::current().roots(), nameOrPath);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    return findNamed(World::current().roots(), nameOrPath);
}

void GameObject::setActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

void GameObject::refreshActive(bool parentActive) {
    const bool now = parentActive && activeSelf_;
    if (now != activeInHierarchy_) {
        activeInHierarchy_ = now;
        world_.hierarchyChanged();
        // Indexed so that the loop stays valid if code run from it attaches a component and the
        // vector reallocates; the new component is then visited too.
        for (size_t i = 0; i < components_.size(); ++i) {
            Component& c = *components_[i];
            if (c.destroyed_) continue;
            if (now) {
                world_.wake(c);
                world_.enable(c);
            } else {
                world_.disable(c);
                world_.stopSequences(c);
            }
        }
    }
    // Passes the member as it stands after the loop, since a component may have switched the
    // object meanwhile. A child with activeSelf_ false stays inactive when its parent wakes, and
    // its components are left alone.
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->refreshActive(activeInHierarchy_);
}

void GameObject::setParent(GameObject* parent, bool keepWorldPose) {
    if (parent == parent_) return;
    // isAncestorOf() counts the object itself, so this rejects parenting to itself as well as to a
    // descendant; a cycle would leave loops that climb parent_ without an end.
    ENGINE_ASSERT(!parent || !isAncestorOf(*parent), "an object cannot be parented below itself");
    world_.structureChanged();
    Vec3 pos = transform_.position();
    Quat rot = transform_.rotation();
    Vec3 scale = transform_.lossyScale();

    auto& from = parent_ ? parent_->children_ : world_.roots_;
    auto it = std::find_if(from.begin(), from.end(), [this](const auto& p) { return p.get() == this; });
    ENGINE_ASSERT(it != from.end(), "object missing from its parent's children");
    // Ownership is moved out first; erasing the entry while it still held the pointer would delete
    // this object.
    std::unique_ptr<GameObject> self = std::move(*it);
    from.erase(it);
    parent_ = parent;
    transform_.parent_ = parent_ ? &parent_->transform_ : nullptr;
    transform_.touch();  // its world pose may have moved, and everything below it
    auto& to = parent_ ? parent_->children_ : world_.roots_;
    to.push_back(std::move(self));
    if (parent_) persistent_ = parent_->persistent_;

    if (keepWorldPose) {
        transform_.setPosition(pos);
        transform_.setRotation(rot);
        // World scale 6 below a parent scale of 2 becomes local scale 3. A parent scale of 0
        // cannot be divided by, so that axis takes the world value unchanged.
        Vec3 parentScale = parent_ ? parent_->transform_.lossyScale() : Vec3::one();
        auto div = [](float a, float b) { return b != 0.0f ? a / b : a; };
        transform_.setLocalScale(
            {div(scale.x, parentScale.x), div(scale.y, parentScale.y), div(scale.z, parentScale.z)});
    }
    refreshActive(parent_ ? parent_->activeInHierarchy_ : true);
}

GameObject* GameObject::child(int index) const {
    if (index < 0 || index >= static_cast<int>(children_.size())) {
        // One message per object: after the first bad index, later ones return null silently, so a
        // lookup repeated every frame does not fill the log.
        if (!warnedChildIndex_) {
            warnedChildIndex_ = true;
            Log::write("\"" + path() + "\" has no child " + std::to_string(index) + " (it has " +
                       std::to_string(children_.size()) + ")");
        }
        return nullptr;
    }
    return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::findChild(std::string_view nameOrPath) const { return walk(children_, nameOrPath); }

int GameObject::siblingIndex() const {
    const auto& list = parent_ ? parent_->children_ : world_.roots_;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].get() == this) return static_cast<int>(i);
    return -1;
}

std::string GameObject::path() const { return parent_ ? parent_->path() + "/" + name_ : name_; }

bool GameObject::isAncestorOf(const GameObject& other) const {
    for (const GameObject* o = &other; o; o = o->parent_)
        if (o == this) return true;
    return false;
}

Component* GameObject::getComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->typeName() == typeName) return c.get();
    return nullptr;
}

void GameObject::destroyComponent(Component& component) { world_.componentsToDestroy_.push_back(&component); }

void GameObject::dontDestroyOnLoad() {
    // Like other engines, only a whole root tree can outlive a load; a child moves to the root.
    if (parent_) setParent(nullptr, true);
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->persistent_ = true;
        for (auto& ch : o->children_) stack.push_back(ch.get());
    }
}

Component& GameObject::attach(std::unique_ptr<Component> component) {
    Component& c = *component;
    // The owner is set and the component stored before the world hears of it, so code run from
    // there can reach its object and find the component on it.
    c.owner_ = this;
    components_.push_back(std::move(component));
    world_.attach(c);
    return c;
}

void GameObject::sendTriggerEnter(Collider& other) {
    // Only components whose enabledCalled_ is set hear the event. The index and the fresh size
    // check keep the loop valid if a handler attaches a component; the three senders below work
    // the same way.
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->enabledCalled_) components_[i]->onTriggerEnter(other);
}
void GameObject::sendTriggerStay(Collider& other) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->enabledCalled_) components_[i]->onTriggerStay(other);
}
void GameObject::sendTriggerExit(Collider& other) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->enabledCalled_) components_[i]->onTriggerExit(other);
}
void GameObject::sendCollisionEnter(const Collision& collision) {
    for (size_t i = 0; i < components_.size(); ++i)
        if (components_[i]->enabledCalled_) components_[i]->onCollisionEnter(collision);
}

}  // namespace engine
