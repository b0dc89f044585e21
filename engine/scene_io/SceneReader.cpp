/*
 * Turns parsed scene and template JSON into trees of ObjectDescription, collecting faults in
 * errors_ and going on where it can, so one read reports many. A scene passes through beginScene,
 * repeated readNextRoot calls and finishScene. An object with a "template" key has the template
 * read into its own node first, and the instance's keys and overrides are then applied on top.
 * References stay pending as paths until the scope that wrote them, the scene or one template
 * expansion, has been read; resolveScope then turns them into pointers. The public reads return
 * null when errors_ is not empty at the end.
 */
#include "engine/scene_io/SceneReader.h"

#include <algorithm>

#include "engine/core/Component.h"

namespace engine {

namespace {

std::string kindOf(Json j) {
    if (j.isObject()) return "an object";
    if (j.isArray()) return "a list";
    if (j.isString()) return "a string";
    if (j.isBool()) return "a bool";
    if (j.isNumber()) return "a number";
    return "null";
}

// Shows the chain of a template cycle: a stack of A, B and a last name A give "A -> B -> A".
std::string joinStack(const std::vector<std::string>& stack, const std::string& last) {
    std::string s;
    for (const std::string& t : stack) s += t + " -> ";
    return s + last;
}

// When an object has several components of one type the first in the list wins, so overrides and
// component references cannot reach the later ones.
ComponentDescription* componentOfType(const ObjectDescription& o, std::string_view type) {
    for (const auto& c : o.components)
        if (c->type->name == type) return c.get();
    return nullptr;
}

}  // namespace

void SceneReader::fail(const Scope& scope, const JsonPath& at, const std::string& what) const {
    errors_.add(*scope.file + ": " + at.str() + ": " + what);
}

// The document is held here until readScene returns, because the reader walks it during the whole
// read.
std::unique_ptr<SceneSpec> SceneReader::readSceneFile(const std::string& file) {
    std::unique_ptr<JsonDocument> doc = ContentLibrary::readFile(file, errors_);
    if (!doc) return nullptr;
    return readScene(doc->root(), file);
}

// Runs the same three steps that SceneReadAhead spreads over several calls, so both ways of
// reading give the same result and the same faults.
std::unique_ptr<SceneSpec> SceneReader::readScene(Json doc, const std::string& file) {
    beginScene(doc, file);
    while (readNextRoot()) {}
    return finishScene();
}

void SceneReader::beginScene(Json doc, const std::string& file) {
    // Starting a scene drops any unfinished one. The progress lives on the heap because its scope
    // points at its own file name and root list, and those addresses must hold from call to call.
    progress_ = std::make_unique<SceneProgress>();
    SceneProgress& p = *progress_;
    p.file = file;
    p.scene = std::make_unique<SceneSpec>();
    p.scope = Scope{0, &p.file, nullptr, &p.scene->roots};
    p.doc = doc;
    if (!doc.isObject()) {
        fail(p.scope, JsonPath(), "expected a scene {\"objects\": [...]}, got " + kindOf(doc));
        // Makes readNextRoot stop at once and finishScene return null, so callers need no check of
        // their own after beginScene.
        p.notAScene = true;
    }
}

// Handles one root object or one faulty key per call and returns true when the caller should call
// again. The position is kept in progress_ as member, the key of the document, and element, the
// index in its list. With two roots, two calls return true for elements 0 and 1; the third finds
// the list used up, moves past the last key and returns false.
bool SceneReader::readNextRoot() {
    if (!progress_ || progress_->notAScene) return false;
    SceneProgress& p = *progress_;
    const JsonPath top;
    while (p.member < p.doc.size()) {
        const Json list = p.doc[p.member];
        if (list.key() != "objects") {
            fail(p.scope, top / list.key(),
                 "unknown key '" + std::string(list.key()) + "' (a scene has \"objects\")");
            ++p.member;
            return true;
        }
        const JsonPath at = top / "objects";
        if (!list.isArray()) {
            fail(p.scope, at, "expected a list of objects, got " + kindOf(list));
            ++p.member;
            return true;
        }
        // Once the object limit is passed the rest of the list is skipped, since each further root
        // would only be refused.
        if (p.element >= list.size() || tooBig_) {
            ++p.member;
            p.element = 0;
            continue;
        }
        const std::size_t i = p.element++;
        // A null result has already recorded its fault, so the root is left out and reading goes
        // on with the next one.
        if (auto o = readObject(list[i], at / i, nullptr, p.scope, 0)) p.scene->roots.push_back(std::move(o));
        return true;
    }
    return false;
}

std::unique_ptr<SceneSpec> SceneReader::finishScene() {
    if (!progress_) return nullptr;
    // Taking the progress makes a second call return null. Only the pointer moves, not the
    // SceneProgress itself, so the addresses in its scope stay valid.
    std::unique_ptr<SceneProgress> p = std::move(progress_);
    if (p->notAScene) return nullptr;
    // Paths are resolved only now because a root may refer to one that comes later in the list. It
    // is done even after faults, so dangling references are reported in the same pass.
    resolveScope(*p->scene, p->scope);
    if (!errors_.empty()) return nullptr;
    return std::move(p->scene);
}

std::unique_ptr<ObjectDescription> SceneReader::readTemplate(std::string_view name) {
    const std::string file = "template " + std::string(name);
    // This outer scope serves only to report faults about the name itself, such as a missing
    // template; the label stands in for a file name in those messages.
    const Scope scope{0, &file, nullptr, nullptr};
    // An instance with no overrides: the template's own checks and paths apply.
    auto node = std::make_unique<ObjectDescription>();
    // The root is made here and not by readObject, so it has to be counted by hand.
    ++objects_;
    // expand returns true even when the template's content had faults, so errors_ must be checked
    // as well.
    if (!expand(*node, std::string(name), JsonPath(), scope, 0) || !errors_.empty()) return nullptr;
    return node;
}

std::unique_ptr<ObjectDescription> SceneReader::readObject(Json j, const JsonPath& at,
                                                           ObjectDescription* parent, const Scope& scope,
                                                           int depth) {
    if (!j.isObject()) {
        fail(scope, at, "expected an object, got " + kindOf(j));
        return nullptr;
    }
    // The first object is at depth 0, so kMaxDepth itself is still accepted and kMaxDepth + 1 is
    // the first refused.
    if (depth > kMaxDepth) {
        fail(scope, at, "objects are nested deeper than " + std::to_string(kMaxDepth) + " levels");
        return nullptr;
    }
    // Objects from expanded templates count too, which bounds a small file whose templates
    // multiply. An instance and its template's root share one node and count once.
    if (++objects_ > kMaxObjects) {
        if (!tooBig_)
            fail(scope, at, "the scene expands to more than " + std::to_string(kMaxObjects) + " objects");
        // Ends the loops over roots and children and keeps the message above from being repeated
        // for each further object.
        tooBig_ = true;
        return nullptr;
    }
    auto node = std::make_unique<ObjectDescription>();
    // Set before the content is read, because readOverrides climbs the parent links to work out
    // how deep its target lies.
    node->parent = parent;
    readInto(*node, j, at, scope, depth);
    return node;
}

void SceneReader::readInto(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope,
                           int depth) {
    // readObject has checked this already, but expand passes a template's root straight in.
    if (!j.isObject()) {
        fail(scope, at, "expected an object, got " + kindOf(j));
        return;
    }
    // Looked up ahead of the other keys, so the template is read first wherever the key stands in
    // the object and the instance's own keys overwrite it. A template's root may itself be an
    // instance, which nests the expansion in the same node.
    if (j.find("template")) {
        instantiate(node, j, at, scope, depth);
        return;
    }
    for (const Json m : j) {
        const std::string_view k = m.key();
        const JsonPath here = at / k;
        if (readObjectKey(node, k, m, here, scope, depth)) continue;
        if (k == "overrides")
            fail(scope, here, "\"overrides\" belongs to a template instance (add \"template\")");
        else
            fail(scope, here, "unknown key '" + std::string(k) + "' of an object");
    }
}

// The keys every object, template instance and override shares; false for any other key.
bool SceneReader::readObjectKey(ObjectDescription& node, std::string_view k, Json m, const JsonPath& here,
                                const Scope& scope, int depth) {
    if (k == "name")
        readName(m, here, scope, node.name);
    else if (k == "tag")
        readName(m, here, scope, node.tag);
    else if (k == "active")
        readBool(m, here, scope, node.active);
    else if (k == "transform")
        readTransform(node, m, here, scope);
    else if (k == "components")
        readComponents(node, m, here, scope);
    else if (k == "children")
        readChildren(node, m, here, scope, depth);
    else
        return false;
    // True even when the value was faulty: its fault is recorded, and false would make the caller
    // report a known key as unknown.
    return true;
}

void SceneReader::instantiate(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope,
                              int depth) {
    const Json t = j.find("template");
    if (!t.isString()) {
        fail(scope, at / "template", "wrong type: expected a template name, got " + kindOf(t));
        return;
    }
    const std::string name(t.string());
    // Without the template's objects the override paths would all fail, so one fault is reported
    // and the instance's other keys are skipped.
    if (!expand(node, name, at / "template", scope, depth)) return;

    // What the instance itself says, in the instance's file and paths.
    for (const Json m : j) {
        const std::string_view k = m.key();
        const JsonPath here = at / k;
        if (k == "template") continue;
        if (readObjectKey(node, k, m, here, scope, depth)) continue;
        if (k == "overrides")
            readOverrides(node, m, here, scope, depth, name);
        else
            fail(scope, here, "unknown key '" + std::string(k) + "' of a template instance");
    }
}

// Reads template `name` into `node`, with the template's own file and paths; `at` is where the
// name was written.
bool SceneReader::expand(ObjectDescription& node, const std::string& name, const JsonPath& at,
                         const Scope& scope, int depth) {
    if (!library_.hasTemplate(name)) {
        fail(scope, at, "missing template '" + name + "' (no file templates/" + name + ".json)");
        return false;
    }
    // The stack holds only the templates being expanded at this moment. Using one template twice
    // side by side is allowed, as the first use has been popped by then; meeting an open one again
    // would never end.
    for (const std::string& open : templateStack_)
        if (open == name) {
            fail(scope, at,
                 "template '" + name + "' contains itself (" + joinStack(templateStack_, name) + ")");
            return false;
        }
    const JsonDocument* doc = library_.templateDocument(name, errors_);
    if (!doc) return false;

    const std::string file = library_.templatePath(name);
    // Each expansion gets its own id, so references in two instances of the same template are
    // resolved separately, each within its own node. The scope points at the local file name and
    // must not outlive this call.
    const Scope inner{nextScope_++, &file, &node, nullptr};
    templateStack_.push_back(name);
    // If the template's root is itself an instance, the inner expansion overwrites this with the
    // inner template's name.
    node.name = name;  // unless the template names its root itself
    readInto(node, doc->root(), JsonPath(), inner, depth);
    // Must run before the caller applies the instance's own keys: paths are matched against the
    // names the template gave. Once resolved they are pointers, so a later rename does not break
    // them.
    resolveScope(node, inner);
    templateStack_.pop_back();
    return true;
}

// On a wrong type `out` keeps its value, so a node still has the name or tag it had from its
// template.
bool SceneReader::readName(Json j, const JsonPath& at, const Scope& scope, std::string& out) {
    if (!j.isString()) {
        fail(scope, at, "wrong type: expected a string, got " + kindOf(j));
        return false;
    }
    out = std::string(j.string());
    return true;
}

bool SceneReader::readBool(Json j, const JsonPath& at, const Scope& scope, bool& out) {
    if (!j.isBool()) {
        fail(scope, at, "wrong type: expected true or false, got " + kindOf(j));
        return false;
    }
    out = j.boolean();
    return true;
}

// Writes only the parts that are present, which is how an instance or override can move an object
// and keep the template's rotation and scale.
void SceneReader::readTransform(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope) {
    if (!j.isObject()) {
        fail(scope, at, "expected {\"position\", \"rotation\", \"scale\"}, got " + kindOf(j));
        return;
    }
    const FieldReader values(*scope.file, scope.id, errors_, &library_);
    for (const Json m : j) {
        const std::string_view k = m.key();
        const JsonPath here = at / k;
        if (k == "position") {
            (void)values.readVec3(m, here, node.position);
        } else if (k == "rotation") {
            (void)values.readVec3(m, here, node.rotation);
        } else if (k == "scale") {
            float s = 1.0f;
            // A single number means the same factor on each axis: 2 gives (2, 2, 2). If it cannot
            // be read, the scale stays as it was.
            if (m.isNumber()) {
                if (values.readFloat(m, here, s)) node.scale = {s, s, s};
            } else {
                (void)values.readVec3(m, here, node.scale);
            }
        } else {
            fail(scope, here,
                 "unknown key '" + std::string(k) + "' of a transform (position, rotation, scale)");
        }
    }
}

void SceneReader::readChildren(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope,
                               int depth) {
    if (!j.isArray()) {
        fail(scope, at, "expected a list of objects, got " + kindOf(j));
        return;
    }
    // New children go after those already there, so an instance adds to its template's children.
    // The list holds owning pointers, so growing it does not move the objects that resolved
    // references point at.
    node.children.reserve(node.children.size() + j.size());
    for (size_t i = 0; i < j.size() && !tooBig_; ++i)
        if (auto c = readObject(j[i], at / i, &node, scope, depth + 1)) node.children.push_back(std::move(c));
}

void SceneReader::readComponents(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope) {
    if (!j.isArray()) {
        fail(scope, at, "expected a list of components, got " + kindOf(j));
        return;
    }
    node.components.reserve(node.components.size() + j.size());
    for (size_t i = 0; i < j.size(); ++i) {
        const Json c = j[i];
        const JsonPath here = at / i;
        if (!c.isObject()) {
            fail(scope, here, "expected a component {\"type\": ..., \"fields\": {...}}, got " + kindOf(c));
            continue;
        }
        // The type is looked up before the other keys are read, because the fields can only be
        // checked against a known type.
        const Json type = c.find("type");
        if (!type.isString()) {
            fail(scope, here / "type", "a component needs its \"type\" name");
            continue;
        }
        const std::string typeName(type.string());
        const ComponentType* t = ComponentRegistry::find(typeName);
        if (!t) {
            fail(scope, here / "type", "unknown component type '" + typeName + "'");
            continue;
        }
        // A type can be registered without a create function; it is refused here, before a
        // description that nothing could build is made.
        if (!t->create) {
            fail(scope, here / "type", "component type '" + typeName + "' cannot be made from a file");
            continue;
        }
        auto desc = std::make_unique<ComponentDescription>();
        desc->type = t;
        for (const Json m : c) {
            const std::string_view k = m.key();
            if (k == "type") continue;
            if (k == "enabled")
                readBool(m, here / k, scope, desc->enabled);
            else if (k == "fields")
                readFields(*desc, m, here / k, scope);
            else
                fail(scope, here / k,
                     "unknown key '" + std::string(k) + "' of a component (type, enabled, fields)");
        }
        // Appended without a look for the same type, so an instance that lists a type its template
        // has gets a second one; changing the existing one takes an override's "fields".
        node.components.push_back(std::move(desc));
    }
}

void SceneReader::readFields(ComponentDescription& c, Json j, const JsonPath& at, const Scope& scope) {
    if (!j.isObject()) {
        fail(scope, at, "expected the fields by name {\"field\": value}, got " + kindOf(j));
        return;
    }
    const FieldReader values(*scope.file, scope.id, errors_, &library_);
    c.fields.reserve(c.fields.size() + j.size());
    for (const Json m : j) {
        const JsonPath here = at / m.key();
        const FieldInfo* f = c.type->findField(m.key());
        if (!f) {
            fail(scope, here, "unknown field '" + std::string(m.key()) + "' of " + c.type->name);
            continue;
        }
        PendingValue v;
        // A value that cannot be read leaves an earlier setting of the same field in place.
        if (!values.read(m, f->shape, here, v)) continue;
        // Keeps one setting per field, with the last value written: a template's speed of 1 and an
        // override's 2 leave a single setting of 2. A replaced reference takes the scope of the
        // file that wrote the new one.
        auto same = std::find_if(c.fields.begin(), c.fields.end(),
                                 [f](const FieldSetting& s) { return s.field == f; });
        if (same != c.fields.end())
            same->value = std::move(v);
        else
            c.fields.push_back(FieldSetting{f, std::move(v)});
    }
}

void SceneReader::readOverrides(ObjectDescription& instance, Json j, const JsonPath& at, const Scope& scope,
                                int depth, const std::string& templateName) {
    if (!j.isArray()) {
        fail(scope, at, "expected a list of overrides, got " + kindOf(j));
        return;
    }
    for (size_t i = 0; i < j.size(); ++i) {
        const Json o = j[i];
        const JsonPath here = at / i;
        if (!o.isObject()) {
            fail(scope, here, "expected an override {\"path\": ..., ...}, got " + kindOf(o));
            continue;
        }
        std::string path;
        // A missing path leaves the string empty, which means the instance's root. A path of the
        // wrong type skips the whole override, so that it does not land on the root by mistake.
        if (const Json p = o.find("path"); p && !readName(p, here / "path", scope, path)) continue;
        std::string why;
        // The walk starts below the instance, so the root's name is not part of the path.
        // Overrides apply in list order: after one renames Door to Gate, later ones must say Gate.
        ObjectDescription* target = path.empty() ? &instance : walk(instance, path, why);
        if (!target) {
            fail(scope, here / "path", why + " in template '" + templateName + "'");
            continue;
        }
        // Children added by the override must count from their real depth for the nesting limit.
        // For "Door/Panel" the climb takes two steps, giving depth + 2; it ends because walk only
        // goes down from the instance.
        int targetDepth = depth;
        for (const ObjectDescription* p = target; p != &instance; p = p->parent) ++targetDepth;
        applyOverride(*target, o, here, scope, targetDepth);
    }
}

void SceneReader::applyOverride(ObjectDescription& target, Json o, const JsonPath& at, const Scope& scope,
                                int depth) {
    for (const Json m : o) {
        const std::string_view k = m.key();
        const JsonPath here = at / k;
        if (k == "path") continue;
        if (readObjectKey(target, k, m, here, scope, depth)) continue;
        // Here "fields" is keyed by component type first and field name second, unlike in a
        // component, because the components already exist and have to be picked out.
        if (k == "fields") {
            if (!m.isObject()) {
                fail(scope, here, "expected {\"ComponentType\": {\"field\": value}}, got " + kindOf(m));
                continue;
            }
            for (const Json c : m) {
                ComponentDescription* desc = componentOfType(target, c.key());
                if (!desc) {
                    fail(scope, here / c.key(),
                         "object '" + target.name + "' has no component " + std::string(c.key()));
                    continue;
                }
                readFields(*desc, c, here / c.key(), scope);
            }
        } else {
            fail(scope, here,
                 "unknown key '" + std::string(k) +
                     "' of an override (path, name, tag, active, transform, fields, "
                     "components, children)");
        }
    }
}

// ---- references

void SceneReader::resolveScope(SceneSpec& scene, const Scope& scope) {
    for (auto& r : scene.roots) resolveScope(*r, scope);
}

// Visits the whole subtree, nested template instances included; resolveValue passes over the
// references that belong to another scope.
void SceneReader::resolveScope(ObjectDescription& subtree, const Scope& scope) {
    std::vector<ObjectDescription*> stack{&subtree};
    while (!stack.empty()) {
        ObjectDescription* o = stack.back();
        stack.pop_back();
        for (auto& c : o->components)
            for (FieldSetting& s : c->fields)
                resolveValue(s.value, s.field->shape, *s.field, *c->type, scope);
        for (auto& ch : o->children) stack.push_back(ch.get());
    }
}

void SceneReader::resolveValue(PendingValue& v, const FieldShape& shape, const FieldInfo& field,
                               const ComponentType& owner, const Scope& scope) {
    // The items of a list are resolved one by one with the element's shape, while field and owner
    // stay those of the whole list for the messages and the setter test.
    if (v.kind == PendingValue::Kind::List) {
        if (shape.element)
            for (PendingValue& item : v.items) resolveValue(item, *shape.element, field, owner, scope);
        return;
    }
    if (v.kind == PendingValue::Kind::Plain || !v.ref) return;
    PendingReference& ref = *v.ref;
    // The scene's pass also meets references written inside templates. Those carry their
    // expansion's id and were settled there, and looking them up among the scene's roots would
    // give the wrong object or none.
    if (ref.resolved || ref.scope != scope.id) return;
    // Set before the lookup, so a reference that fails is not tried and reported a second time.
    ref.resolved = true;
    std::string why;
    ObjectDescription* target = findPath(ref.path, scope, why);
    if (!target) {
        errors_.add(ref.where + ": dangling reference: " + why);
        return;
    }
    ref.target = target;
    // A reference to an object is complete with its target; the rest finds and checks the
    // component on it.
    if (v.kind != PendingValue::Kind::Component) return;
    const ComponentType* wanted = ComponentRegistry::find(ref.componentType);
    if (!wanted) {
        errors_.add(ref.where + ": unknown component type '" + ref.componentType + "'");
        return;
    }
    ref.targetComponent = componentOfType(*target, ref.componentType);
    if (!ref.targetComponent) {
        errors_.add(ref.where + ": dangling reference: object '" + ref.path + "' has no component " +
                    ref.componentType);
        return;
    }
    const std::string declared = FieldReader::targetTypeName(shape);
    // An exact match of type names needs no test. Any other type is tried on the field's setter,
    // which lets a field accept types besides the one it declares.
    if (wanted->name != declared && !compatible(field, owner, *wanted))
        errors_.add(ref.where + ": wrong type: field '" + field.name + "' of " + owner.name + " takes a " +
                    declared + ", not a " + wanted->name);
}

// Whether a component of `target` fits a component-reference field: asked of the field's own
// setter, on scratch instances that never join the world.
bool SceneReader::compatible(const FieldInfo& field, const ComponentType& owner,
                             const ComponentType& target) {
    // Both outcomes are remembered per field and target type, so a pair used many times in a scene
    // creates its scratch components once.
    auto key = std::make_pair(&field, &target);
    if (auto it = compatible_.find(key); it != compatible_.end()) return it->second;
    bool ok = false;
    // If either type cannot be created there is nothing to try the setter with, and the answer
    // stays false.
    if (owner.create && target.create) {
        std::unique_ptr<Component> o = owner.create();
        std::unique_ptr<Component> t = target.create();
        Value one(static_cast<Component*>(t.get()));
        // The setter of a list field expects a whole list, so the component is wrapped in a list
        // of one.
        ok =
            field.shape.kind == FieldKind::List ? field.set(*o, Value(Value::List{one})) : field.set(*o, one);
    }
    compatible_.emplace(key, ok);
    return ok;
}

// Follows names downwards from `from`, which is itself the result for an empty path. "Door/Panel"
// first looks for Door among the children, then for Panel among Door's. On failure it returns null
// and puts the reason in `why`.
ObjectDescription* SceneReader::walk(ObjectDescription& from, std::string_view relative, std::string& why) {
    ObjectDescription* at = &from;
    std::string sofar;
    while (!relative.empty()) {
        const size_t slash = relative.find('/');
        const std::string_view step = relative.substr(0, slash);
        relative = slash == std::string_view::npos ? std::string_view() : relative.substr(slash + 1);
        // Comes from a leading or doubled slash, as in "Door//Panel".
        if (step.empty()) {
            why = "empty step in the path";
            return nullptr;
        }
        ObjectDescription* next = nullptr;
        // The search goes on after a match, because a second sibling of the same name has to be
        // found and refused.
        for (auto& ch : at->children) {
            if (ch->name != step) continue;
            if (next) {
                why = "duplicate name '" + std::string(step) + "' under '" +
                      (sofar.empty() ? at->name : sofar) + "' makes the path ambiguous";
                return nullptr;
            }
            next = ch.get();
        }
        // Extended before the check below, so the message names the path up to and including the
        // missing step.
        sofar += (sofar.empty() ? "" : "/") + std::string(step);
        if (!next) {
            why = "no object '" + sofar + "'";
            return nullptr;
        }
        at = next;
    }
    return at;
}

ObjectDescription* SceneReader::findPath(const std::string& path, const Scope& scope,
                                         std::string& why) const {
    if (path.empty()) {
        why = "empty object path";
        return nullptr;
    }
    const size_t slash = path.find('/');
    // The first step names a root and the remainder is walked below it: "Level/Hud/Bar" splits
    // into "Level" and "Hud/Bar".
    const std::string_view first = std::string_view(path).substr(0, slash);
    const std::string_view rest =
        slash == std::string::npos ? std::string_view() : std::string_view(path).substr(slash + 1);
    ObjectDescription* root = nullptr;
    // A template's paths may only start at its own root, so objects around the instance cannot be
    // reached from inside it. A scene's paths start at any root whose name is unique.
    if (scope.root) {
        if (scope.root->name == first) root = scope.root;
    } else if (scope.sceneRoots) {
        for (const auto& r : *scope.sceneRoots) {
            if (r->name != first) continue;
            if (root) {
                why = "duplicate root name '" + std::string(first) + "' makes the path '" + path +
                      "' ambiguous";
                return nullptr;
            }
            root = r.get();
        }
    }
    if (!root) {
        why = "no object '" + path + "'" +
              (scope.root ? " (paths in a template start at its root '" + scope.root->name + "')" : "");
        return nullptr;
    }
    // "Level" alone means the root itself, while "Level/" also has an empty remainder but is
    // refused.
    if (rest.empty() && slash != std::string::npos) {
        why = "empty step in the path '" + path + "'";
        return nullptr;
    }
    ObjectDescription* hit = walk(*root, rest, why);
    // walk knows only the part below the root, so its "no object" message is replaced by one with
    // the full path; its other reasons are kept.
    if (!hit && why.rfind("no object '", 0) == 0) why = "no object '" + path + "'";
    return hit;
}

}  // namespace engine
