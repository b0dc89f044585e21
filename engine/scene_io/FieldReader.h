#pragma once

#include <string>

#include "engine/core/ComponentType.h"
#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"
#include "engine/scene_io/JsonPath.h"
#include "engine/scene_io/SceneDescription.h"

namespace engine {

class ContentLibrary;

/// Reads one field value of a known shape from its JSON form and checks it. References are
/// kept as paths (tagged with the file's scope) for the scene reader to resolve.
class FieldReader {
public:
    FieldReader(const std::string& file, int scope, ErrorList& errors, const ContentLibrary* library)
        : file_(file), scope_(scope), errors_(errors), library_(library) {}

    /// Fills `out`; false (and one message) when the value does not fit `shape`.
    bool read(Json j, const FieldShape& shape, const JsonPath& at, PendingValue& out) const;

    /// A number that fits a float.
    bool readFloat(Json j, const JsonPath& at, float& out) const;
    /// [x, y, z] of numbers.
    bool readVec3(Json j, const JsonPath& at, Vec3& out) const;

    /// What a value of `shape` looks like in a file ("[x, y, z]", "one of Red, Green").
    [[nodiscard]] static std::string describe(const FieldShape& shape);
    /// The registered name of a component-reference field's target class.
    [[nodiscard]] static std::string targetTypeName(const FieldShape& shape);
    /// Adds "file: pointer: what" to the errors.
    void fail(const JsonPath& at, const std::string& what) const;

private:
    bool wrongType(Json j, const FieldShape& shape, const JsonPath& at) const;
    bool readNumbers(Json j, const JsonPath& at, float* out, size_t count) const;
    bool readColor(Json j, const FieldShape& shape, const JsonPath& at, Color& out) const;
    bool inRange(double v, const FieldShape& shape, const JsonPath& at) const;
    bool inRange(const float* v, std::size_t count, const FieldShape& shape, const JsonPath& at) const;
    bool readReference(Json j, const FieldShape& shape, const JsonPath& at, PendingValue& out) const;

    const std::string& file_;
    int scope_;
    ErrorList& errors_;
    const ContentLibrary* library_;
};

}  // namespace engine
