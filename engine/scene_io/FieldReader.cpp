/*
 * Checks a JSON value against a FieldShape and turns it into a PendingValue. read() chooses by the
 * shape's kind, calls itself for list elements and passes references to readReference(), which
 * keeps paths and type names as text and looks up no target object. A failed check reports itself
 * through fail() and returns false, so callers pass the false on without a second message. After
 * false the output may be partly filled and must not be used.
 */
#include "engine/scene_io/FieldReader.h"

#include <cmath>
#include <cstdio>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/ResourceNames.h"

namespace engine {

namespace {

// Integers are tested before numbers in general, so 3 is called an integer and 3.5 a number.
std::string typeOf(Json j) {
    if (j.isInteger()) return "an integer";
    if (j.isNumber()) return "a number";
    if (j.isBool()) return "a bool";
    if (j.isString()) return "a string";
    if (j.isArray()) return "a list";
    if (j.isObject()) return "an object";
    if (j.isNull()) return "null";
    return "an unknown value";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#rrggbb" or "#rrggbbaa" into 0..1 components.
bool parseHexColor(std::string_view s, Color& out) {
    // Seven characters are the # and three pairs; nine add a fourth pair for alpha.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    // Alpha keeps its 1 when only three pairs are given. "#ff8000" gives 255, 128 and 0, so about
    // 1, 0.502, 0 and alpha 1. out is written only once all digits have proved valid.
    float parts[4] = {1, 1, 1, 1};
    for (size_t i = 0; i * 2 + 1 < s.size(); ++i) {
        int hi = hexDigit(s[1 + i * 2]);
        int lo = hexDigit(s[2 + i * 2]);
        if (hi < 0 || lo < 0) return false;
        parts[i] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
}

std::string shortNumber(double d) {
    char buf[32];
    // %g keeps six significant digits, so a float 0.1 widened to double prints as 0.1 and not with
    // its rounding tail.
    std::snprintf(buf, sizeof buf, "%g", d);
    return buf;
}

// Infinity on both sides stands for no range. minExclusive alone does not make a shape bounded.
bool bounded(const FieldShape& shape) {
    return shape.minValue != -std::numeric_limits<double>::infinity() ||
           shape.maxValue != std::numeric_limits<double>::infinity();
}

}  // namespace

bool FieldReader::inRange(double v, const FieldShape& shape, const JsonPath& at) const {
    // The comparisons are negated so that NaN, which fails every comparison, counts as too low.
    // The upper limit is always inclusive: with a minimum of 0, minExclusive and a maximum of 10,
    // 0 is refused as "expected above 0 and up to 10" while 10 passes.
    const bool low = shape.minExclusive ? !(v > shape.minValue) : !(v >= shape.minValue);
    if (!low && v <= shape.maxValue) return true;
    fail(at, "out of range: " + shortNumber(v) + " (expected " + (shape.minExclusive ? "above " : "") +
                 shortNumber(shape.minValue) + (shape.minExclusive ? " and up to " : " to ") +
                 shortNumber(shape.maxValue) + ")");
    return false;
}

// Tests the components in turn and stops at the first one out of range. Its index is added to the
// path, so the message points at the component and not at the whole vector.
bool FieldReader::inRange(const float* v, std::size_t count, const FieldShape& shape,
                          const JsonPath& at) const {
    if (!bounded(shape)) return true;
    for (std::size_t i = 0; i < count; ++i)
        if (!inRange(v[i], shape, at / i)) return false;
    return true;
}

void FieldReader::fail(const JsonPath& at, const std::string& what) const {
    errors_.add(file_ + ": " + at.str() + ": " + what);
}

// typeid(void) marks a shape without a C++ class; the type name given as text is used then. If
// both are set, the class wins.
std::string FieldReader::targetTypeName(const FieldShape& shape) {
    if (shape.componentClass != std::type_index(typeid(void)))
        return ComponentRegistry::of(shape.componentClass).name;
    return shape.componentType;
}

// The texts are worded to follow "expected" in a message. A list describes its element by calling
// this again, so a list of Vec2 reads "a list of [x, y]".
std::string FieldReader::describe(const FieldShape& shape) {
    switch (shape.kind) {
        case FieldKind::Bool:
            return "true or false";
        case FieldKind::Int:
            return "an integer";
        case FieldKind::Float:
            return "a number";
        case FieldKind::String:
            return "a string";
        case FieldKind::Vec2:
            return "[x, y]";
        case FieldKind::Vec3:
            return "[x, y, z]";
        case FieldKind::Color:
            return "a colour [r, g, b, a] or \"#rrggbb\"";
        case FieldKind::Rotation:
            return "Euler degrees [x, y, z]";
        case FieldKind::Enum: {
            std::string s = "one of";
            // The first name follows a blank and the others a comma, as in "one of a, b".
            for (size_t i = 0; i < shape.enumNames.size(); ++i) s += (i ? ", " : " ") + shape.enumNames[i];
            return s;
        }
        case FieldKind::Object:
            return "an object path or null";
        case FieldKind::ComponentRef:
            return "{\"object\": path, \"type\": \"" + targetTypeName(shape) + "\"} or null";
        case FieldKind::Resource:
            return "a " + ResourceNames::kindName(shape.resourceKind) + " name";
        case FieldKind::List:
            return "a list of " + (shape.element ? describe(*shape.element) : std::string("values"));
    }
    return "a value";
}

// Always returns false, so a caller can report and leave in one return statement.
bool FieldReader::wrongType(Json j, const FieldShape& shape, const JsonPath& at) const {
    fail(at, "wrong type: expected " + describe(shape) + ", got " + typeOf(j));
    return false;
}

bool FieldReader::readFloat(Json j, const JsonPath& at, float& out) const {
    if (!j.isNumber()) {
        fail(at, "wrong type: expected a number, got " + typeOf(j));
        return false;
    }
    const double d = j.number();
    // Tested as a double, before narrowing: 1e39 is finite as a double but beyond the largest
    // float, about 3.4e38, and is refused here.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        fail(at, "number out of range");
        return false;
    }
    out = static_cast<float>(d);
    return true;
}

bool FieldReader::readNumbers(Json j, const JsonPath& at, float* out, size_t count) const {
    if (!j.isArray() || j.size() != count) {
        // Indexed by count, so count must not exceed 4. Two numbers for a Vec3 give "expected [x,
        // y, z], got a list of 2".
        static const char* kForms[] = {"", "[x]", "[x, y]", "[x, y, z]", "[x, y, z, w]"};
        fail(at, std::string("wrong type: expected ") + kForms[count] + ", got " +
                     (j.isArray() ? "a list of " + std::to_string(j.size()) : typeOf(j)));
        return false;
    }
    // Stops at the first bad component, so the rest of out is then left unset. Callers must test
    // the result before they use the numbers.
    for (size_t i = 0; i < count; ++i)
        if (!readFloat(j[i], at / i, out[i])) return false;
    return true;
}

bool FieldReader::readVec3(Json j, const JsonPath& at, Vec3& out) const {
    // Reading into a local array leaves out untouched when a component fails.
    float v[3];
    if (!readNumbers(j, at, v, 3)) return false;
    out = {v[0], v[1], v[2]};
    return true;
}

bool FieldReader::readColor(Json j, const FieldShape& shape, const JsonPath& at, Color& out) const {
    if (j.isString()) {
        if (parseHexColor(j.string(), out)) return true;
        fail(at, "bad colour: expected \"#rrggbb\" or \"#rrggbbaa\"");
        return false;
    }
    if (!j.isArray() || (j.size() != 3 && j.size() != 4)) return wrongType(j, shape, at);
    // A list of three colours leaves alpha at 1. List components are taken as given: neither a 0
    // to 1 limit nor the shape's range is applied.
    float v[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < j.size(); ++i)
        if (!readFloat(j[i], at / i, v[i])) return false;
    out = {v[0], v[1], v[2], v[3]};
    return true;
}

bool FieldReader::readReference(Json j, const FieldShape& shape, const JsonPath& at,
                                PendingValue& out) const {
    out.kind = shape.kind == FieldKind::Object ? PendingValue::Kind::Object : PendingValue::Kind::Component;
    out.ref = std::make_unique<PendingReference>();
    PendingReference& ref = *out.ref;
    ref.scope = scope_;
    // The same file and path prefix that fail() writes, kept with the reference so that its place
    // in the file stays known after this call.
    ref.where = file_ + ": " + at.str();
    // Null is a valid reference to nothing. It is marked resolved at once, since no target has to
    // be found.
    if (j.isNull()) {
        ref.isNull = true;
        ref.resolved = true;
        return true;
    }
    if (shape.kind == FieldKind::Object) {
        if (!j.isString()) return wrongType(j, shape, at);
        ref.path = std::string(j.string());
        return true;
    }
    if (!j.isObject()) return wrongType(j, shape, at);
    bool ok = true;
    // Walking the members instead of asking for the two known keys lets unknown ones be reported.
    // The loop goes on after a fault, so one run shows all of them.
    for (const Json m : j) {
        if (m.key() == "object") {
            if (!m.isString())
                ok = wrongType(m, FieldShape{FieldKind::Object, {}, {}, {}, {}}, at / "object");
            else
                ref.path = std::string(m.string());
        } else if (m.key() == "type") {
            if (!m.isString()) {
                fail(at / "type", "wrong type: expected a component type name, got " + typeOf(m));
                ok = false;
            } else {
                ref.componentType = std::string(m.string());
            }
        } else {
            fail(at / m.key(), "unknown key '" + std::string(m.key()) +
                                   "' (a component reference has \"object\" and \"type\")");
            ok = false;
        }
    }
    // Asked only when no fault was found above, so a misspelt "object" gives the unknown-key
    // message alone and not a second one.
    if (ok && !j.find("object")) {
        fail(at, "a component reference needs \"object\"");
        ok = false;
    }
    // "type" may be left out: the name then comes from the field's own shape. An empty string
    // counts as left out.
    if (ref.componentType.empty()) ref.componentType = targetTypeName(shape);
    return ok;
}

bool FieldReader::read(Json j, const FieldShape& shape, const JsonPath& at, PendingValue& out) const {
    // Plain is the default; the reference and list cases replace it with their own kind.
    out.kind = PendingValue::Kind::Plain;
    switch (shape.kind) {
        case FieldKind::Bool:
            if (!j.isBool()) return wrongType(j, shape, at);
            out.plain = j.boolean();
            return true;
        case FieldKind::Int: {
            if (!j.isInteger()) return wrongType(j, shape, at);
            // The limits are tested on the wide value before the cast, so 2147483648 is refused
            // instead of wrapping to a negative int.
            const bool fits = !j.isUnsigned() && j.integer() >= std::numeric_limits<int>::min() &&
                              j.integer() <= std::numeric_limits<int>::max();
            if (!fits) {
                fail(at, "number out of range for a 32-bit integer");
                return false;
            }
            out.plain = static_cast<int>(j.integer());
            // The value is already stored when the range is tested, so only the returned result
            // tells whether it may be used.
            return !bounded(shape) || inRange(static_cast<double>(j.integer()), shape, at);
        }
        case FieldKind::Float: {
            float f = 0;
            if (!readFloat(j, at, f)) return false;
            out.plain = f;
            return !bounded(shape) || inRange(f, shape, at);
        }
        case FieldKind::String:
            if (!j.isString()) return wrongType(j, shape, at);
            out.plain = std::string(j.string());
            return true;
        case FieldKind::Vec2: {
            float v[2];
            if (!readNumbers(j, at, v, 2)) return false;
            out.plain = Vec2{v[0], v[1]};
            return inRange(v, 2, shape, at);
        }
        case FieldKind::Vec3:
        case FieldKind::Rotation: {
            float v[3];
            if (!readNumbers(j, at, v, 3)) return false;
            out.plain = Vec3{v[0], v[1], v[2]};
            // Rotations share the three-number form and stay Euler degrees in a Vec3, but the
            // shape's range is not applied to them.
            return shape.kind == FieldKind::Rotation || inRange(v, 3, shape, at);
        }
        case FieldKind::Color: {
            Color c;
            if (!readColor(j, shape, at, c)) return false;
            out.plain = c;
            return true;
        }
        case FieldKind::Enum: {
            if (!j.isString()) return wrongType(j, shape, at);
            const std::string s(j.string());
            // The stored value is the position in enumNames: with the names "Off" and "On", "On"
            // becomes 1. The order of that list therefore decides the number, and the match is
            // case-sensitive.
            for (size_t i = 0; i < shape.enumNames.size(); ++i)
                if (shape.enumNames[i] == s) {
                    out.plain = static_cast<int>(i);
                    return true;
                }
            fail(at, "unknown name '" + s + "': expected " + describe(shape));
            return false;
        }
        case FieldKind::Object:
        case FieldKind::ComponentRef:
            return readReference(j, shape, at, out);
        case FieldKind::Resource: {
            if (!j.isString()) return wrongType(j, shape, at);
            const std::string s(j.string());
            out.plain = s;
            if (s.empty()) return true;  // no resource
            // A template counts as known if either the content library or Resources has it.
            // library_ may be null, so it is tested before use. Other kinds are looked up in
            // ResourceNames. The result holds the name only; nothing is loaded here.
            const bool known = shape.resourceKind == ResourceKind::Template
                                   ? (library_ && library_->hasTemplate(s)) || Resources::hasTemplate(s)
                                   : ResourceNames::known(shape.resourceKind, s);
            if (!known) {
                fail(at, (shape.resourceKind == ResourceKind::Template
                              ? "missing template '"
                              : "unknown " + ResourceNames::kindName(shape.resourceKind) + " '") +
                             s + "'");
                return false;
            }
            return true;
        }
        case FieldKind::List: {
            if (!j.isArray() || !shape.element) return wrongType(j, shape, at);
            // Tested before the resize below, so an overlong list is refused before memory is
            // taken for its elements.
            if (j.size() > shape.maxCount) {
                fail(at, "a list of " + std::to_string(j.size()) + " elements: at most " +
                             std::to_string(shape.maxCount) + " are taken");
                return false;
            }
            out.kind = PendingValue::Kind::List;
            // Each element is read into the slot with its own index, so items keep the order of
            // the JSON list. An empty list is valid and gives no items.
            out.items.resize(j.size());
            bool ok = true;
            // read() stands left of the && so that it runs for every element even after a failure.
            // With ok first, only the first bad element would be reported.
            for (size_t i = 0; i < j.size(); ++i) ok = read(j[i], *shape.element, at / i, out.items[i]) && ok;
            return ok;
        }
    }
    // Each case above returns, so only a kind the switch does not name gets here.
    return wrongType(j, shape, at);
}

}  // namespace engine
