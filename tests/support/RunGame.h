#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/TempFolder.h"

namespace test {

/// What a run of the game printed and how it ended.
struct Outcome {
    int status = -1;  // exit status, -1 when it died by a signal
    std::string out, err;
};

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

/// The game built beside this test program (bin/citybus next to tests/).
inline std::string gameProgram() {
    namespace fs = std::filesystem;
    return (fs::read_symlink("/proc/self/exe").parent_path().parent_path() / "bin" / "citybus").string();
}

/// Runs the game with `args`, a shell-quoted argument string, under `env` (arguments of env(1):
/// "-u DISPLAY X=1", empty for the test's own environment); its output is kept in `scratch`.
/// `prefix` goes before the program ("timeout 60 ").
inline Outcome runGame(const std::string& args, const TempFolder& scratch, const std::string& env = "",
                       const std::string& prefix = "") {
    const std::string cmd = (env.empty() ? "" : "env " + env + " ") + prefix + "'" + gameProgram() + "' " +
                            args + " >'" + (scratch / "out") + "' 2>'" + (scratch / "err") + "'";
    const int raw = std::system(cmd.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readFile(scratch / "out"), readFile(scratch / "err")};
}

}  // namespace test
