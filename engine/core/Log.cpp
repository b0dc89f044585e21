#include "engine/core/Log.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {

struct LogState {
    bool toStdout = true;
    std::FILE* file = nullptr;
    bool capturing = false;
    std::vector<std::string> lines;
};

LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

void Log::write(std::string_view line) {
    LogState& s = state();
    if (s.toStdout) {
        std::fwrite(line.data(), 1, line.size(), stdout);
        std::fputc('\n', stdout);
    }
    if (s.file) {
        std::fwrite(line.data(), 1, line.size(), s.file);
        std::fputc('\n', s.file);
        std::fflush(s.file);
    }
    if (s.capturing) s.lines.emplace_back(line);
}

void Log::error(std::string_view line) {
    write(line);
    std::fwrite(line.data(), 1, line.size(), stderr);
    std::fputc('\n', stderr);
}

void Log::setStdout(bool on) { state().toStdout = on; }

bool Log::openFile(const std::string& path) {
    closeFile();
    state().file = std::fopen(path.c_str(), "a");
    if (!state().file) {
        std::fprintf(stderr, "cannot open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void Log::closeFile() {
    if (state().file) std::fclose(state().file);
    state().file = nullptr;
}

void Log::beginCapture() {
    state().lines.clear();
    state().capturing = true;
}

void Log::endCapture() { state().capturing = false; }

const std::vector<std::string>& Log::captured() { return state().lines; }

bool Log::hasLine(std::string_view line) { return countLine(line) > 0; }

int Log::countLine(std::string_view line) {
    const auto& lines = state().lines;
    return static_cast<int>(std::count(lines.begin(), lines.end(), line));
}

}  // namespace engine
