#include "engine/scene_io/SceneReadAhead.h"

#include <system_error>

#include "engine/scene_io/ContentLibrary.h"

namespace engine {

SceneReadAhead::SceneReadAhead(ContentLibrary& library, std::string file)
    : file_(std::move(file)), reader_(library, errors_) {}

// A worker still parsing is waited for (std::future's own end): it holds only its own data.
SceneReadAhead::~SceneReadAhead() = default;

SceneReadAhead::Parsed SceneReadAhead::parse(const std::string& file) {
    Parsed p;
    std::error_code timeError, sizeError;
    p.modified = std::filesystem::last_write_time(file, timeError);
    p.size = std::filesystem::file_size(file, sizeError);
    p.known = !timeError && !sizeError;
    ErrorList errors;  // not reported here: the load reads the file again and says what is wrong
    if (p.known) p.doc = ContentLibrary::readFile(file, errors);
    return p;
}

void SceneReadAhead::adopt(Parsed parsed) {
    modified_ = parsed.modified;
    size_ = parsed.size;
    doc_ = std::move(parsed.doc);
    if (!doc_) {
        stage_ = Stage::Finished;
        return;
    }
    reader_.beginScene(doc_->root(), file_);
    stage_ = Stage::Roots;
}

bool SceneReadAhead::step(bool mayWait) {
    waiting_ = false;
    switch (stage_) {
        case Stage::Start:
#if !defined(__EMSCRIPTEN__) || defined(__EMSCRIPTEN_PTHREADS__)
            try {
                parsing_ = std::async(std::launch::async, [file = file_] { return parse(file); });
                stage_ = Stage::Parse;
                return true;
            } catch (const std::system_error&) {
                // No thread to be had: parsed in place below.
            }
#endif
            adopt(parse(file_));
            return stage_ != Stage::Finished;
        case Stage::Parse:
            if (!mayWait && parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                waiting_ = true;
                return true;
            }
            adopt(parsing_.get());
            return stage_ != Stage::Finished;
        case Stage::Roots:
            if (reader_.readNextRoot()) return true;
            if (std::unique_ptr<SceneSpec> scene = reader_.finishScene()) scene_ = std::move(scene);
            doc_.reset();  // the parsed file is only needed while reading
            stage_ = Stage::Finished;
            return false;
        case Stage::Finished:
            break;
    }
    return false;
}

}  // namespace engine
