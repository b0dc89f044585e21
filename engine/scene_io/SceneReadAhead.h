#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>

#include "engine/scene_io/ErrorList.h"
#include "engine/scene_io/JsonDocument.h"
#include "engine/scene_io/SceneReader.h"

namespace engine {

class ContentLibrary;
struct SceneSpec;

/// One scene file read and validated a step at a time, so the reading can be spread over the
/// idle ends of several frames before the scene is loaded: the first step starts reading and
/// parsing the file on a worker (in place where there are no threads; the parse touches nothing
/// shared), each next one reads one root object on the calling thread, the last resolves the
/// paths. The file's time and size are taken before it is read, so a file changed meanwhile is
/// seen as changed at its load. Faults are kept, never logged: the load that follows reads the
/// file again and reports them.
class SceneReadAhead {
public:
    SceneReadAhead(ContentLibrary& library, std::string file);
    ~SceneReadAhead();
    SceneReadAhead(const SceneReadAhead&) = delete;
    SceneReadAhead& operator=(const SceneReadAhead&) = delete;

    /// Does the next step; false once the reading has finished (then scene() holds the result).
    /// While the worker parses, a step does nothing and waiting() is true, unless `mayWait`
    /// (a load needs the scene now) makes it wait for the parse.
    [[nodiscard]] bool step(bool mayWait = false);
    [[nodiscard]] bool finished() const { return stage_ == Stage::Finished; }
    /// True when the last step found the worker still parsing.
    [[nodiscard]] bool waiting() const { return waiting_; }

    [[nodiscard]] const std::string& file() const { return file_; }
    /// The validated scene once finished; null while reading, for a faulty file, or when the
    /// file's time or size could not be taken (nothing to check a later load against).
    [[nodiscard]] const std::shared_ptr<SceneSpec>& scene() const { return scene_; }
    [[nodiscard]] std::filesystem::file_time_type modified() const { return modified_; }
    [[nodiscard]] std::uintmax_t size() const { return size_; }

private:
    enum class Stage { Start, Parse, Roots, Finished };

    // What the worker hands over: the file's time and size (taken first) and its parse.
    struct Parsed {
        std::filesystem::file_time_type modified{};
        std::uintmax_t size = 0;
        bool known = false;
        std::unique_ptr<JsonDocument> doc;
    };
    [[nodiscard]] static Parsed parse(const std::string& file);
    void adopt(Parsed parsed);

    std::string file_;
    ErrorList errors_;
    SceneReader reader_;
    std::unique_ptr<JsonDocument> doc_;
    std::shared_ptr<SceneSpec> scene_;
    std::filesystem::file_time_type modified_{};
    std::uintmax_t size_ = 0;
    std::future<Parsed> parsing_;
    Stage stage_ = Stage::Start;
    bool waiting_ = false;
};

}  // namespace engine
