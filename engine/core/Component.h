#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/ClassKey.h"
#include "engine/core/Sequence.h"

namespace engine {

class GameObject;
class Transform;
class Collider;    // engine/physics
struct Collision;  // engine/physics
class ComponentType;
namespace detail {
struct FramePhases;
inline std::ptrdiff_t castOffset(const Component& c, int key, void* (*probe)(Component*));
std::ptrdiff_t askCastOffset(const Component& c, int key, void* (*probe)(Component*));
}  // namespace detail

/// A behaviour attached to a GameObject. The engine calls its steps (all optional overrides):
/// onAwake once when its object is first active; onEnable/onDisable whenever it becomes active
/// and enabled or stops being so; onStart once before its first update; onUpdate every frame;
/// onFixedUpdate every 0.02 s physics step; onLateUpdate after every update; onDestroy once.
/// A disabled component, or one on an inactive object, gets no update, fixed update or contacts.
class Component {
public:
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;
    virtual ~Component();

    [[nodiscard]] GameObject& gameObject() const { return *owner_; }
    [[nodiscard]] Transform& transform() const;
    /// The registered type (name, fields, operations).
    [[nodiscard]] const ComponentType& type() const;
    [[nodiscard]] const std::string& typeName() const;

    [[nodiscard]] bool enabled() const { return enabled_; }
    /// Switches the component; runs onEnable/onDisable when its object is active. Does not stop
    /// its timed sequences.
    void setEnabled(bool on);
    /// Enabled and on an object active in the hierarchy.
    [[nodiscard]] bool isActiveAndEnabled() const;

    /// The first component of type T on this object (null when none).
    template <class T>
    [[nodiscard]] T* getComponent() const;

    /// Starts a timed sequence owned by this component and runs it to its first wait at once.
    void startSequence(Sequence sequence);
    /// Ends every running sequence of this component (including the caller, at its next wait).
    void stopAllSequences();
    /// Number of this component's sequences still running.
    [[nodiscard]] int runningSequenceCount() const;

    /// Calls the registered operation `name` after `delaySeconds` of game time. An unknown name
    /// logs one line and schedules nothing.
    void invoke(std::string_view name, float delaySeconds);
    /// Calls `name` after `firstSeconds`, then every `everySeconds` (game time) until cancelled.
    void invokeRepeating(std::string_view name, float firstSeconds, float everySeconds);
    /// Cancels every pending call of `name` on this component.
    void cancelInvoke(std::string_view name);
    /// Cancels every pending delayed call of this component.
    void cancelInvoke();
    [[nodiscard]] bool isInvoking(std::string_view name) const;
    [[nodiscard]] bool isInvoking() const;

    /// Calls the registered operation `name` now; false (and a log line) when unknown.
    bool call(std::string_view name);

    /// What is wrong with this component's designer-set values that only shows once its scene
    /// is built (a binding to an operation nobody has, a key name that does not exist), one line
    /// each. The content check reports them.
    [[nodiscard]] virtual std::vector<std::string> contentProblems() const { return {}; }

protected:
    virtual void onAwake() {}
    virtual void onEnable() {}
    virtual void onStart() {}
    virtual void onUpdate() {}
    virtual void onFixedUpdate() {}
    virtual void onLateUpdate() {}
    virtual void onDisable() {}
    virtual void onDestroy() {}
    /// The application gained (true) or lost (false) focus.
    virtual void onApplicationFocus(bool /*focused*/) {}
    /// Contacts, delivered after each physics step.
    virtual void onTriggerEnter(Collider& /*other*/) {}
    virtual void onTriggerStay(Collider& /*other*/) {}
    virtual void onTriggerExit(Collider& /*other*/) {}
    virtual void onCollisionEnter(const Collision& /*collision*/) {}

private:
    friend class GameObject;
    friend class World;
    friend struct detail::FramePhases;
    friend std::ptrdiff_t detail::castOffset(const Component& c, int key, void* (*probe)(Component*));
    friend std::ptrdiff_t detail::askCastOffset(const Component& c, int key, void* (*probe)(Component*));

    GameObject* owner_ = nullptr;
    mutable const ComponentType* type_ = nullptr;
    // type()'s cast offsets by class key, once one was asked (see detail::castOffset).
    mutable const std::vector<std::ptrdiff_t>* castOffsets_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;  // onEnable ran and onDisable has not
    bool startQueued_ = false;
    bool destroyed_ = false;
    // Which of onUpdate / onFixedUpdate / onLateUpdate the class overrides (detail::FramePhases
    // bits); the world calls only those. All set until the class is known, so nothing is missed.
    unsigned char phases_ = 0x7;
    // Where the world keeps this component among those it updates (-1: not there).
    int updateSlot_ = -1;
};

namespace detail {

/// The frame steps a component class overrides, found from its type at compile time, so the
/// world's per-frame loops visit only components that do something in them. An override the
/// probe cannot see (declared private or protected in the class) counts as overriding.
struct FramePhases {
    static constexpr unsigned char kUpdate = 1, kFixedUpdate = 2, kLateUpdate = 4;

    template <class T>
    static constexpr unsigned char of() {
        unsigned char p = 0;
        if constexpr (!requires { requires std::is_same_v<decltype(&T::onUpdate), void (Component::*)()>; })
            p |= kUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::onFixedUpdate), void (Component::*)()>;
                      })
            p |= kFixedUpdate;
        if constexpr (!requires {
                          requires std::is_same_v<decltype(&T::onLateUpdate), void (Component::*)()>;
                      })
            p |= kLateUpdate;
        return p;
    }
    template <class T>
    static void mark(T& c) {
        c.phases_ = of<T>();
    }
};

/// No part of the asked-for class in this component (castOffset's answer).
inline constexpr std::ptrdiff_t kNoCast = PTRDIFF_MIN;
/// A cast offset not yet asked for.
inline constexpr std::ptrdiff_t kUnaskedCast = PTRDIFF_MAX;
/// The byte offset from `c` to its part of the class numbered `key` (classKey), or kNoCast. The
/// answer is the same for every object of one most-derived class, so the first ask for each
/// pair of `c`'s class and `key` runs `probe` (a dynamic_cast to that class) and the rest read
/// the remembered offset, here in line (a lookup walks every component of an object).
[[nodiscard]] inline std::ptrdiff_t castOffset(const Component& c, int key, void* (*probe)(Component*)) {
    if (const std::vector<std::ptrdiff_t>* table = c.castOffsets_;
        table && static_cast<size_t>(key) < table->size()) {
        const std::ptrdiff_t offset = (*table)[static_cast<size_t>(key)];
        if (offset != kUnaskedCast) return offset;
    }
    return askCastOffset(c, key, probe);
}
/// castOffset for a pair not asked yet: runs `probe` and remembers the answer.
[[nodiscard]] std::ptrdiff_t askCastOffset(const Component& c, int key, void* (*probe)(Component*));

}  // namespace detail

/// `c` as a T, or null: what dynamic_cast<T*>(c) gives, without walking the class tree on every
/// ask (between the engine's and the game's libraries that walk compares type names). T is any
/// class: the component's own, a base it shares with others, or an interface it implements.
template <class T>
[[nodiscard]] T* componentCast(Component* c) {
    if (!c) return nullptr;
    using Part = std::remove_cv_t<T>;
    const std::ptrdiff_t offset = detail::castOffset(
        *c, detail::classKeyOf<Part>(), [](Component* p) -> void* { return dynamic_cast<Part*>(p); });
    return offset == detail::kNoCast ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}
template <class T>
[[nodiscard]] const T* componentCast(const Component* c) {
    return componentCast<T>(const_cast<Component*>(c));
}

}  // namespace engine
