#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentType.h"

namespace engine {

class GameObject;

/// One animated property of one object: values at key times, interpolated linearly and held
/// before the first and after the last key. Written in a scene file as one line:
///   "BONE PROPERTY TIME:VALUE TIME:VALUE ..."
/// BONE is an index into the animation's `bones` list, "." for the animated object itself, or a
/// child path below it ("DoorLeft/Panel"). PROPERTY is "position", "rotation" (Euler degrees,
/// interpolated per angle, so 0 to 360 is a full turn) or "scale", all local, three values each;
/// or "Type.field" for a number, bool, int, Vec2, Vec3 or colour field of a component on the
/// bone (1, 1, 1, 2, 3 or 4 values; a bool is on from 0.5). TIME is seconds from the clip's start,
/// VALUE comma-separated numbers: "0.5:0.8,0,0".
class KeyframeTrack {
public:
    enum class Property { Position, Rotation, Scale, Field };
    struct Key {
        float time = 0.0f;
        std::array<float, 4> value{};
    };

    /// Parses the part of a track line after its clip or state name. On failure returns nothing
    /// and puts a one-line reason in `error`.
    [[nodiscard]] static std::optional<KeyframeTrack> parse(std::string_view text, GameObject& owner,
                                                            const std::vector<GameObject*>& bones,
                                                            std::string& error);

    /// Time of the last key, seconds.
    [[nodiscard]] float endTime() const { return keys_.empty() ? 0.0f : keys_.back().time; }
    /// Sets the property to its value at `time` seconds.
    void apply(float time) const;
    [[nodiscard]] GameObject* target() const { return target_; }
    [[nodiscard]] Property property() const { return property_; }

private:
    [[nodiscard]] std::array<float, 4> sample(float time) const;

    GameObject* target_ = nullptr;
    Property property_ = Property::Position;
    std::string typeName_;              // Field: the component type on the target
    const FieldInfo* field_ = nullptr;  // Field: registry-owned, lives for the process
    int width_ = 3;
    std::vector<Key> keys_;
};

}  // namespace engine
