#pragma once

#include <cstdint>

namespace engine {

class GameObject;

/// A checked reference to a GameObject: the object's slot in its World, the generation the slot
/// had when the reference was taken, and which World. It reads null once the object is freed, in
/// another World, or when no engine runs, so a holder that can outlive the object (a persistent
/// manager, a sequence waiting across a scene change) never touches a freed one. An object asked
/// to be destroyed still reads until it is freed at the end of its frame, as a raw pointer would.
/// 12 bytes, copied freely; taking and reading one allocates nothing. Main thread only.
class ObjectRef {
public:
    /// The empty reference: reads null.
    ObjectRef() = default;
    /// A reference to `object` (null: the empty reference).
    explicit ObjectRef(const GameObject* object);

    /// The object, or null when it is gone (or the reference is empty).
    [[nodiscard]] GameObject* get() const;
    [[nodiscard]] explicit operator bool() const { return get() != nullptr; }
    [[nodiscard]] bool operator==(const ObjectRef& other) const = default;

private:
    std::uint32_t world_ = 0;  // the World's serial; 0: empty
    std::uint32_t slot_ = 0;
    std::uint32_t generation_ = 0;
};

}  // namespace engine
