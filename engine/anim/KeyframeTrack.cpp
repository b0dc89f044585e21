/*
 * Parses one track line into a target object, a property and sorted keys, then writes interpolated
 * values to that property. parse() does the checking up front: it resolves the bone, finds the
 * field in the component registry and fixes how many numbers a key must have. apply() relies on
 * this when it calls sample() and picks the transform setter or field type to write. Values travel
 * as four floats whatever the property, and the property kind decides how many of them are used.
 */
#include "engine/anim/KeyframeTrack.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

#include "engine/anim/AnimationText.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

namespace {

// Count of numbers a key needs for this kind of field; nothing for kinds that cannot be animated,
// which makes parse() reject the property.
std::optional<int> widthOf(FieldKind kind) {
    switch (kind) {
        case FieldKind::Float:
        case FieldKind::Int:
        case FieldKind::Bool:
            return 1;
        case FieldKind::Vec2:
            return 2;
        case FieldKind::Vec3:
            return 3;
        case FieldKind::Color:
            return 4;
        default:
            return std::nullopt;
    }
}

// A token that is wholly a number is taken as an index and does not fall back to a child of that
// name: with two bones, "2" gives null. "2/Panel" is not wholly a number, so it is looked up as a
// child path. A null entry in the list also comes back as null, which parse() reports as a missing
// bone.
GameObject* resolveBone(std::string_view token, GameObject& owner, const std::vector<GameObject*>& bones) {
    if (token == ".") return &owner;
    int index = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), index);
    if (ec == std::errc() && ptr == token.data() + token.size()) {
        if (index < 0 || index >= static_cast<int>(bones.size())) return nullptr;
        return bones[static_cast<size_t>(index)];
    }
    return owner.findChild(token);
}

}  // namespace

std::optional<KeyframeTrack> KeyframeTrack::parse(std::string_view text, GameObject& owner,
                                                  const std::vector<GameObject*>& bones, std::string& error) {
    const std::vector<std::string_view> words = animtext::split(text);
    if (words.size() < 3) {
        error = "needs BONE PROPERTY and at least one TIME:VALUE key";
        return std::nullopt;
    }
    KeyframeTrack track;
    track.target_ = resolveBone(words[0], owner, bones);
    if (!track.target_) {
        error = "no bone \"" + std::string(words[0]) + "\" (an index into bones, \".\" or a child path)";
        return std::nullopt;
    }
    const std::string_view prop = words[1];
    if (prop == "position")
        track.property_ = Property::Position;
    else if (prop == "rotation")
        track.property_ = Property::Rotation;
    else if (prop == "scale")
        track.property_ = Property::Scale;
    else {
        // "Image.color" splits at the first dot into type "Image" and field "color". Without a dot
        // the type stays null, and so do field and width, so the single check below covers a
        // missing dot, an unknown type, an unknown field and an unsupported kind.
        const size_t dot = prop.find('.');
        const ComponentType* type =
            dot == std::string_view::npos ? nullptr : ComponentRegistry::find(prop.substr(0, dot));
        const FieldInfo* field = type ? type->findField(prop.substr(dot + 1)) : nullptr;
        const std::optional<int> width = field ? widthOf(field->shape.kind) : std::nullopt;
        if (!width) {
            error = "unknown property \"" + std::string(prop) +
                    "\" (position, rotation, scale, or Type.field of a number, bool, vector or colour)";
            return std::nullopt;
        }
        track.property_ = Property::Field;
        // The type's name is kept, not a component pointer, because apply() looks the component up
        // afresh on the target.
        track.typeName_ = std::string(prop.substr(0, dot));
        track.field_ = field;
        track.width_ = *width;
    }
    for (size_t i = 2; i < words.size(); ++i) {
        Key key;
        // The width is settled by now: 3 for the transform properties by default, or the field's
        // own. One bad key rejects the whole track.
        if (!animtext::parseKey(words[i], track.width_, key.time, key.value)) {
            error = "bad key \"" + std::string(words[i]) + "\" (TIME:" + std::to_string(track.width_) +
                    " comma-separated numbers)";
            return std::nullopt;
        }
        track.keys_.push_back(key);
    }
    // sample() searches by time, so keys may be written in any order. The sort is stable so that
    // keys sharing a time keep their written order, which lets a pair of them make a jump: with
    // 0:0 1:0 1:5 2:5 the value nears 1 s at 0 and is 5 from 1 s on.
    std::stable_sort(track.keys_.begin(), track.keys_.end(),
                     [](const Key& a, const Key& b) { return a.time < b.time; });
    return track;
}

std::array<float, 4> KeyframeTrack::sample(float time) const {
    // Needs at least one key, which apply() checks. These two returns also guarantee that the
    // search below finds a key that is neither the first nor the end, so both next and next - 1
    // can be read.
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    auto next =
        std::upper_bound(keys_.begin(), keys_.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    const float span = b.time - a.time;
    // Fraction of the way from a to b. Between 0.75:1 and 1.5:0, time 0.9375 gives f = 0.25 and a
    // value of 0.75.
    const float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    std::array<float, 4> out{};
    for (int i = 0; i < 4; ++i) out[i] = a.value[i] + (b.value[i] - a.value[i]) * f;
    return out;
}

void KeyframeTrack::apply(float time) const {
    if (keys_.empty() || !target_) return;
    const std::array<float, 4> v = sample(time);
    Transform& t = target_->transform();
    switch (property_) {
        case Property::Position:
            t.setLocalPosition({v[0], v[1], v[2]});
            return;
        case Property::Rotation:
            // The angles are interpolated first and the quaternion is built from the result, so
            // turns beyond 180 degrees keep their direction.
            t.setLocalRotation(Quat::euler(v[0], v[1], v[2]));
            return;
        case Property::Scale:
            t.setLocalScale(Vec3{v[0], v[1], v[2]});
            return;
        case Property::Field:
            break;
    }
    Component* c = target_->getComponent(typeName_);
    if (!c) return;  // the component went away; the track then has nothing to move
    switch (field_->shape.kind) {
        case FieldKind::Float:
            (void)field_->set(*c, Value(v[0]));
            break;
        // Rounds to the nearest whole number, halves away from zero: 2.5 becomes 3.
        case FieldKind::Int:
            (void)field_->set(*c, Value(static_cast<int>(std::lround(v[0]))));
            break;
        // Keys 0:0 and 1:1 therefore switch the field on half way, at 0.5 s.
        case FieldKind::Bool:
            (void)field_->set(*c, Value(v[0] >= 0.5f));
            break;
        case FieldKind::Vec2:
            (void)field_->set(*c, Value(Vec2{v[0], v[1]}));
            break;
        case FieldKind::Vec3:
            (void)field_->set(*c, Value(Vec3{v[0], v[1], v[2]}));
            break;
        case FieldKind::Color:
            (void)field_->set(*c, Value(Color{v[0], v[1], v[2], v[3]}));
            break;
        default:
            break;
    }
}

}  // namespace engine
