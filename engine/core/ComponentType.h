#pragma once

#include <cstddef>
#include <functional>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Value.h"

namespace engine {

class Component;
class GameObject;

/// What a field holds, as the scene loader, the dump and the checker see it.
enum class FieldKind {
    Bool,
    Int,
    Float,
    String,
    Vec2,
    Vec3,
    Color,
    Rotation,      // a Quat member, written as Euler degrees (Vec3)
    Enum,          // an int-sized enum member, written by name
    Object,        // GameObject*, written as a path
    ComponentRef,  // a pointer to a component, written as {"object": path, "type": name}
    Resource,      // a std::string naming a resource of `resourceKind`
    List,          // std::vector of `element`
};

/// The resource kinds a Resource field can name.
enum class ResourceKind { Mesh, Material, AudioClip, Font, Template, Texture, Other };

/// The shape of one field's value.
struct FieldShape {
    FieldKind kind = FieldKind::Int;
    std::vector<std::string> enumNames;               // Enum: names by value 0, 1, ...
    std::string componentType;                        // ComponentRef: the target's type name
    ResourceKind resourceKind = ResourceKind::Other;  // Resource
    std::shared_ptr<FieldShape> element;              // List: each element's shape
    // ComponentRef: the target's class. `componentType` is its name as known when the field was
    // described, which is a placeholder when the target class registers later (another file).
    std::type_index componentClass = typeid(void);
    // Int, Float, Vec2 and Vec3 (each component), and lists of them: the values a file may give.
    // Physically meaningless values (a mass of 0, a wheel of 3e38 m) are refused on reading.
    double minValue = -std::numeric_limits<double>::infinity();
    double maxValue = std::numeric_limits<double>::infinity();
    bool minExclusive = false;  // the value must lie above minValue, not at it
    // List: the most elements a file may give. No field has a use for more, and a file that
    // gives millions would cost seconds and gigabytes to read.
    static constexpr std::size_t kDefaultMaxCount = 4096;
    std::size_t maxCount = kDefaultMaxCount;
};

/// One designer-set field of a component type. `set` takes a resolved value of the field's
/// shape (Rotation as Vec3 degrees, Enum as int, List as Value::List) and returns false when the
/// value does not fit; `get` returns the same form.
struct FieldInfo {
    std::string name;
    FieldShape shape;
    std::function<bool(Component&, const Value&)> set;
    std::function<Value(const Component&)> get;
};

/// What argument a callable operation takes (button bindings, path point events, delayed calls).
enum class ArgKind { None, Object, String, Int, Float, Bool };

/// An operation callable by name. Operations with ArgKind::None can also be delayed calls.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const Value&)> call;
};

/// Everything the engine knows about one component class: its name, how to make one, its
/// fields and its callable operations. Described once per class by its `describe` function.
class ComponentType {
public:
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;  // empty for types that need arguments
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    [[nodiscard]] const FieldInfo* findField(std::string_view n) const;
    [[nodiscard]] const OperationInfo* findOperation(std::string_view n) const;

private:
    friend std::ptrdiff_t detail::askCastOffset(const Component& c, int key, void* (*probe)(Component*));
    // By classKey of the asked-for class: the offset of that part of this class, kNoCast, or
    // PTRDIFF_MAX while not yet asked.
    mutable std::vector<std::ptrdiff_t> castOffsets_;
};

/// The class-wide list of component types. Each layer registers its types with one explicit
/// call at start-up (engine::registerComponents(), the game's registerComponents()); a program's
/// own types (test probes) may use ENGINE_REGISTER_COMPONENT in its own sources. A type never
/// registered gets an anonymous entry on first use.
class ComponentRegistry {
public:
    /// Registers T under `name`, calling T::describe when T declares one.
    template <class T>
    static const ComponentType& add(std::string name);
    /// The registered type of that name, or null.
    [[nodiscard]] static const ComponentType* find(std::string_view name);
    /// The entry of a C++ type (created empty if it was never registered).
    [[nodiscard]] static const ComponentType& of(std::type_index type);
    /// Every registered type, in registration order.
    [[nodiscard]] static std::vector<const ComponentType*> all();

private:
    static ComponentType& insert(std::string name, std::type_index type);
};

namespace detail {
template <class T>
struct IsVector : std::false_type {};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
    using Element = T;
};

template <class M>
FieldShape shapeOf();

template <class M>
bool assign(M& member, const Value& v);
template <class M>
Value read(const M& member);
}  // namespace detail

/// The describe-time builder a component class fills in:
///   static void describe(engine::Fields<BusWorking>& f) {
///       f.field("parkingbar", &BusWorking::parkingbar).call("GameComplete", &BusWorking::GameComplete);
///   }
template <class T>
class Fields {
public:
    explicit Fields(ComponentType& type) : type_(type) {}

    /// A field of a plain type: bool, int, float, std::string, Vec2, Vec3, Color, Quat (Euler),
    /// GameObject*, a pointer to a Component subclass, or a std::vector of any of these. The member
    /// may be inherited from a base class of T.
    template <class M, class B>
    Fields& field(std::string name, M B::*member) {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the described class or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.shape = detail::shapeOf<M>();
        f.set = [member](Component& c, const Value& v) {
            return detail::assign(static_cast<T&>(c).*member, v);
        };
        f.get = [member](const Component& c) { return detail::read(static_cast<const T&>(c).*member); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    /// An enum field written by name; names[i] is the enum's value i.
    template <class E, class B>
    Fields& enumField(std::string name, E B::*member, std::vector<std::string> names) {
        static_assert(std::is_base_of_v<B, T>, "the member must belong to the described class or a base");
        static_assert(std::is_enum_v<E>);
        FieldInfo f;
        f.name = std::move(name);
        f.shape.kind = FieldKind::Enum;
        f.shape.enumNames = std::move(names);
        const int count = static_cast<int>(f.shape.enumNames.size());
        f.set = [member, count](Component& c, const Value& v) {
            const int* i = v.get<int>();
            if (!i || *i < 0 || *i >= count) return false;
            static_cast<T&>(c).*member = static_cast<E>(*i);
            return true;
        };
        f.get = [member](const Component& c) {
            return Value(static_cast<int>(static_cast<const T&>(c).*member));
        };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    /// The values the field just declared accepts: `lo` to `hi` (each component of a vector, each
    /// element of a list). Files with a value outside are refused with a line naming it.
    Fields& range(double lo, double hi) { return bound(lo, hi, false); }
    /// As range(), but the value must lie above `lo` (masses, sizes, radii).
    Fields& above(double lo, double hi) { return bound(lo, hi, true); }
    /// The most elements the list field just declared accepts (default FieldShape::kDefaultMaxCount).
    Fields& maxCount(std::size_t n) {
        type_.fields.back().shape.maxCount = n;
        return *this;
    }

    /// A std::string field that names a resource of `kind` (the checker verifies it exists).
    Fields& resource(std::string name, std::string T::*member, ResourceKind kind) {
        field(std::move(name), member);
        type_.fields.back().shape.kind = FieldKind::Resource;
        type_.fields.back().shape.resourceKind = kind;
        return *this;
    }

    /// A list of resource names.
    Fields& resources(std::string name, std::vector<std::string> T::*member, ResourceKind kind) {
        field(std::move(name), member);
        auto element = std::make_shared<FieldShape>();
        element->kind = FieldKind::Resource;
        element->resourceKind = kind;
        type_.fields.back().shape.element = element;
        return *this;
    }

    /// An operation callable by name with no argument.
    Fields& call(std::string name, void (T::*fn)()) {
        add(std::move(name), ArgKind::None, [fn](Component& c, const Value&) { (static_cast<T&>(c).*fn)(); });
        return *this;
    }
    /// An operation taking the pressed (or named) object.
    Fields& call(std::string name, void (T::*fn)(GameObject*)) {
        add(std::move(name), ArgKind::Object, [fn](Component& c, const Value& v) {
            GameObject* const* o = v.get<GameObject*>();
            (static_cast<T&>(c).*fn)(o ? *o : nullptr);
        });
        return *this;
    }
    Fields& call(std::string name, void (T::*fn)(std::string)) {
        add(std::move(name), ArgKind::String, [fn](Component& c, const Value& v) {
            const std::string* s = v.get<std::string>();
            (static_cast<T&>(c).*fn)(s ? *s : std::string());
        });
        return *this;
    }
    Fields& call(std::string name, void (T::*fn)(int)) {
        add(std::move(name), ArgKind::Int, [fn](Component& c, const Value& v) {
            const int* i = v.get<int>();
            (static_cast<T&>(c).*fn)(i ? *i : 0);
        });
        return *this;
    }
    Fields& call(std::string name, void (T::*fn)(float)) {
        add(std::move(name), ArgKind::Float, [fn](Component& c, const Value& v) {
            const float* f = v.get<float>();
            const int* i = v.get<int>();
            (static_cast<T&>(c).*fn)(f ? *f : (i ? static_cast<float>(*i) : 0.0f));
        });
        return *this;
    }
    Fields& call(std::string name, void (T::*fn)(bool)) {
        add(std::move(name), ArgKind::Bool, [fn](Component& c, const Value& v) {
            const bool* b = v.get<bool>();
            (static_cast<T&>(c).*fn)(b ? *b : false);
        });
        return *this;
    }

private:
    Fields& bound(double lo, double hi, bool exclusive) {
        FieldShape& shape = type_.fields.back().shape;
        FieldShape* target = &shape;
        if (shape.kind == FieldKind::List && shape.element) {
            shape.element = std::make_shared<FieldShape>(*shape.element);  // shared with other fields
            target = shape.element.get();
        }
        target->minValue = lo;
        target->maxValue = hi;
        target->minExclusive = exclusive;
        return *this;
    }

    void add(std::string name, ArgKind arg, std::function<void(Component&, const Value&)> fn) {
        type_.operations.push_back(OperationInfo{std::move(name), arg, std::move(fn)});
    }
    ComponentType& type_;
};

template <class T>
concept Describable = requires(Fields<T>& f) {
    T::describe(f);
};

template <class T>
const ComponentType& ComponentRegistry::add(std::string name) {
    // Registering again (a second start-up call) keeps the fields others already point at.
    if (const ComponentType* known = find(name); known && known->type == std::type_index(typeid(T)))
        return *known;
    ComponentType& t = insert(std::move(name), typeid(T));
    if constexpr (std::is_default_constructible_v<T>) {
        t.create = [] {
            auto c = std::make_unique<T>();
            detail::FramePhases::mark(*c);
            return std::unique_ptr<Component>(std::move(c));
        };
    }
    if constexpr (Describable<T>) {
        Fields<T> f(t);
        T::describe(f);
    }
    return t;
}

/// Registers a program's own component class under its own name when the program starts. Only for
/// sources linked straight into a program (test probes): a library's unreferenced objects may be
/// dropped by the linker, so the engine and the game register theirs explicitly instead.
#define ENGINE_REGISTER_COMPONENT(T)                                              \
    [[maybe_unused]] static const ::engine::ComponentType& engineRegistered_##T = \
        ::engine::ComponentRegistry::add<T>(#T)

namespace detail {

template <class M>
FieldShape shapeOf() {
    FieldShape s;
    using P = std::remove_cv_t<std::remove_pointer_t<M>>;
    if constexpr (std::is_same_v<M, bool>)
        s.kind = FieldKind::Bool;
    else if constexpr (std::is_same_v<M, int>)
        s.kind = FieldKind::Int;
    else if constexpr (std::is_same_v<M, float>)
        s.kind = FieldKind::Float;
    else if constexpr (std::is_same_v<M, std::string>)
        s.kind = FieldKind::String;
    else if constexpr (std::is_same_v<M, Vec2>)
        s.kind = FieldKind::Vec2;
    else if constexpr (std::is_same_v<M, Vec3>)
        s.kind = FieldKind::Vec3;
    else if constexpr (std::is_same_v<M, Color>)
        s.kind = FieldKind::Color;
    else if constexpr (std::is_same_v<M, Quat>)
        s.kind = FieldKind::Rotation;
    else if constexpr (std::is_same_v<M, GameObject*>)
        s.kind = FieldKind::Object;
    else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, P>) {
        s.kind = FieldKind::ComponentRef;
        s.componentType = ComponentRegistry::of(typeid(P)).name;
        s.componentClass = typeid(P);
    } else if constexpr (IsVector<M>::value) {
        s.kind = FieldKind::List;
        s.element = std::make_shared<FieldShape>(shapeOf<typename IsVector<M>::Element>());
    } else {
        static_assert(sizeof(M) == 0, "unsupported field type");
    }
    return s;
}

template <class M>
bool assign(M& member, const Value& v) {
    using P = std::remove_cv_t<std::remove_pointer_t<M>>;
    if constexpr (std::is_same_v<M, float>) {
        if (const float* f = v.get<float>()) {
            member = *f;
            return true;
        }
        if (const int* i = v.get<int>()) {
            member = static_cast<float>(*i);
            return true;
        }
        return false;
    } else if constexpr (std::is_same_v<M, Quat>) {
        const Vec3* e = v.get<Vec3>();
        if (!e) return false;
        member = Quat::euler(*e);
        return true;
    } else if constexpr (std::is_same_v<M, GameObject*>) {
        if (v.empty()) {
            member = nullptr;
            return true;
        }
        GameObject* const* o = v.get<GameObject*>();
        if (!o) return false;
        member = *o;
        return true;
    } else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, P>) {
        if (v.empty()) {
            member = nullptr;
            return true;
        }
        Component* const* c = v.get<Component*>();
        if (!c) return false;
        if (*c == nullptr) {
            member = nullptr;
            return true;
        }
        auto* typed = dynamic_cast<P*>(*c);
        if (!typed) return false;
        member = typed;
        return true;
    } else if constexpr (IsVector<M>::value) {
        const Value::List* list = v.get<Value::List>();
        if (!list) return false;
        M out;
        out.reserve(list->size());
        for (const Value& e : *list) {
            typename IsVector<M>::Element item{};
            if (!assign(item, e)) return false;
            out.push_back(std::move(item));
        }
        member = std::move(out);
        return true;
    } else {
        const M* m = v.get<M>();
        if (!m) return false;
        member = *m;
        return true;
    }
}

template <class M>
Value read(const M& member) {
    using P = std::remove_cv_t<std::remove_pointer_t<M>>;
    if constexpr (std::is_same_v<M, Quat>) {
        return Value(member.eulerAngles());
    } else if constexpr (std::is_pointer_v<M> && std::is_base_of_v<Component, P> &&
                         !std::is_same_v<P, Component>) {
        return Value(static_cast<Component*>(const_cast<P*>(member)));
    } else if constexpr (IsVector<M>::value) {
        Value::List out;
        out.reserve(member.size());
        for (const auto& e : member) out.push_back(read(e));
        return Value(std::move(out));
    } else {
        return Value(member);
    }
}

}  // namespace detail
}  // namespace engine
