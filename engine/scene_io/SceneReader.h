#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/scene_io/ContentLibrary.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/FieldReader.h"
#include "engine/scene_io/JsonDocument.h"
#include "engine/scene_io/JsonPath.h"
#include "engine/scene_io/SceneDescription.h"

namespace engine {

/// Reads a scene or template document into a validated tree: every key, component type, field
/// value and reference is checked, templates are expanded and their overrides applied, and every
/// path is resolved, all before anything is created. Faults go to the ErrorList; a document with
/// any fault gives no tree.
///
/// Paths: a reference written in a scene file is a path from the scene root ("Level/Stations/
/// Station1"); one written in a template file is a path from that template's root object, whose
/// name is its first step ("Station/Door"), and always names an object of the same instance.
/// A template's root is named after the template unless its file gives a name.
class SceneReader {
public:
    SceneReader(ContentLibrary& library, ErrorList& errors) : library_(library), errors_(errors) {}

    /// Deepest object nesting a file may have, counting template contents.
    static constexpr int kMaxDepth = 64;
    /// Most objects one scene may expand to (templates included).
    static constexpr std::size_t kMaxObjects = 250000;

    /// A scene document {"objects": [...]}; null when it has any fault.
    [[nodiscard]] std::unique_ptr<SceneSpec> readScene(Json doc, const std::string& file);
    /// Reads the file first.
    [[nodiscard]] std::unique_ptr<SceneSpec> readSceneFile(const std::string& file);

    /// readScene() a piece at a time, so a large scene can be read over several frames: begin,
    /// then readNextRoot() until it returns false, then finish. `doc` must outlive the reading.
    /// The result and the faults are the same as readScene()'s.
    void beginScene(Json doc, const std::string& file);
    /// Reads the next root object (or reports the next unknown key); false when nothing is left.
    [[nodiscard]] bool readNextRoot();
    /// Resolves the paths: the scene, or null when any fault was found.
    [[nodiscard]] std::unique_ptr<SceneSpec> finishScene();
    /// One template alone (as Resources::instantiate makes it); null when it has any fault.
    [[nodiscard]] std::unique_ptr<ObjectDescription> readTemplate(std::string_view name);

private:
    struct Scope {
        int id = 0;  // 0: the scene file
        const std::string* file = nullptr;
        ObjectDescription* root = nullptr;  // the template instance's root; null for the scene
        const std::vector<std::unique_ptr<ObjectDescription>>* sceneRoots = nullptr;
    };

    // A scene being read: the document's members in order, the one being read and its element.
    struct SceneProgress {
        std::string file;
        std::unique_ptr<SceneSpec> scene;
        Scope scope;
        Json doc;
        std::size_t member = 0, element = 0;
        bool notAScene = false;  // the document is not an object: nothing is read or resolved
    };

    std::unique_ptr<ObjectDescription> readObject(Json j, const JsonPath& at, ObjectDescription* parent,
                                                  const Scope& scope, int depth);
    void readInto(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope, int depth);
    void instantiate(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope, int depth);
    bool expand(ObjectDescription& node, const std::string& name, const JsonPath& at, const Scope& scope,
                int depth);
    void readTransform(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope);
    void readComponents(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope);
    void readChildren(ObjectDescription& node, Json j, const JsonPath& at, const Scope& scope, int depth);
    bool readObjectKey(ObjectDescription& node, std::string_view k, Json m, const JsonPath& here,
                       const Scope& scope, int depth);
    void readFields(ComponentDescription& c, Json j, const JsonPath& at, const Scope& scope);
    void readOverrides(ObjectDescription& instance, Json j, const JsonPath& at, const Scope& scope, int depth,
                       const std::string& templateName);
    void applyOverride(ObjectDescription& target, Json j, const JsonPath& at, const Scope& scope, int depth);
    bool readName(Json j, const JsonPath& at, const Scope& scope, std::string& out);
    bool readBool(Json j, const JsonPath& at, const Scope& scope, bool& out);

    void resolveScope(SceneSpec& scene, const Scope& scope);
    void resolveScope(ObjectDescription& subtree, const Scope& scope);
    void resolveValue(PendingValue& v, const FieldShape& shape, const FieldInfo& field,
                      const ComponentType& owner, const Scope& scope);
    ObjectDescription* findPath(const std::string& path, const Scope& scope, std::string& why) const;
    static ObjectDescription* walk(ObjectDescription& from, std::string_view relative, std::string& why);
    bool compatible(const FieldInfo& field, const ComponentType& owner, const ComponentType& target);

    void fail(const Scope& scope, const JsonPath& at, const std::string& what) const;

    ContentLibrary& library_;
    ErrorList& errors_;
    int nextScope_ = 1;
    std::size_t objects_ = 0;
    bool tooBig_ = false;
    std::vector<std::string> templateStack_;
    std::unique_ptr<SceneProgress> progress_;
    std::map<std::pair<const FieldInfo*, const ComponentType*>, bool> compatible_;
};

}  // namespace engine
