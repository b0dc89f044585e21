#pragma once

#include <string>

namespace test {

/// A fresh, empty folder under the system's temporary folder, removed with everything in it
/// when the object goes (permissions are restored first so that removal cannot fail).
class TempFolder {
public:
    TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder();

    [[nodiscard]] const std::string& path() const { return path_; }
    /// `path()` + "/" + `name`.
    [[nodiscard]] std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

}  // namespace test
