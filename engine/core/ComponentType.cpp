/*
 * Keeps one process-wide list of component types, indexed by name and by C++ class. A class asked
 * for before it registers gets a placeholder entry, which insert later fills in place, so pointers
 * already handed out stay valid. The name index holds only types that went through insert.
 */
#include "engine/core/ComponentType.h"

#include <map>

namespace engine {
namespace {

struct Registry {
    // Owned through pointers so that entries keep their addresses as the list grows; both maps and
    // the components hold raw pointers to them.
    std::vector<std::unique_ptr<ComponentType>> types;
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::map<std::type_index, ComponentType*> byType;
};

Registry& registry() {
    // Built on first use, so registrations that run during static initialisation find it ready.
    static Registry r;
    return r;
}

// A field shape made before its target type registered carries the anonymous name; give it the
// registered one (static initialisation runs the registrations in link order, not use order).
void rename(FieldShape& shape, const std::string& from, const std::string& to) {
    if (shape.kind == FieldKind::ComponentRef && shape.componentType == from) shape.componentType = to;
    // Follows lists down to their innermost element, so a list of component pointers is renamed
    // too.
    if (shape.element) rename(*shape.element, from, to);
}

}  // namespace

const FieldInfo* ComponentType::findField(std::string_view n) const {
    for (const auto& f : fields)
        if (f.name == n) return &f;
    return nullptr;
}

const OperationInfo* ComponentType::findOperation(std::string_view n) const {
    for (const auto& o : operations)
        if (o.name == n) return &o;
    return nullptr;
}

ComponentType& ComponentRegistry::insert(std::string name, std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    ComponentType* t = nullptr;
    if (it != r.byType.end()) {
        t = it->second;  // an anonymous entry made on first use, now named
        // Describing the class appends, so anything left here would appear twice.
        t->fields.clear();
        t->operations.clear();
        // Copied because the entry's own name is overwritten below, while the loop still needs the
        // old one to match.
        const std::string anonymous = t->name;
        for (const auto& other : r.types)
            for (FieldInfo& f : other->fields) rename(f.shape, anonymous, name);
    } else {
        r.types.push_back(std::make_unique<ComponentType>());
        t = r.types.back().get();
        r.byType.emplace(type, t);
    }
    t->name = name;
    t->type = type;
    r.byName[std::move(name)] = t;
    return *t;
}

const ComponentType* ComponentRegistry::find(std::string_view name) {
    Registry& r = registry();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second;
}

const ComponentType& ComponentRegistry::of(std::type_index type) {
    Registry& r = registry();
    auto it = r.byType.find(type);
    if (it != r.byType.end()) return *it->second;
    r.types.push_back(std::make_unique<ComponentType>());
    ComponentType* t = r.types.back().get();
    // The placeholder name that field shapes copy until insert replaces it.
    t->name = type.name();
    t->type = type;
    r.byType.emplace(type, t);
    return *t;
}

std::vector<const ComponentType*> ComponentRegistry::all() {
    std::vector<const ComponentType*> out;
    // Placeholder entries are absent from the name index and so are skipped.
    for (const auto& t : registry().types)
        if (registry().byName.count(t->name)) out.push_back(t.get());
    return out;
}

}  // namespace engine
