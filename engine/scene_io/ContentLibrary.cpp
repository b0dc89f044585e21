/*
 * Turns a content folder into a checked scene list, an index of template files and a store of
 * parsed template documents. readBuildList() and scanTemplates() each throw away what they
 * gathered before and start again. templateDocument() depends on the index, so scanTemplates() has
 * to run first. File contents come in through readFile(), which limits the size and hands the text
 * to parse(); messages name the file and go to the caller's ErrorList.
 */
#include "engine/scene_io/ContentLibrary.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace engine {
namespace fs = std::filesystem;

namespace {

// Parser messages quote the text they choked on; keep a message one printable line.
std::string printable(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    // The cast keeps bytes from 0x80 up, such as those of UTF-8 letters, from counting as negative
    // and turning into question marks.
    for (char c : s) out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    return out;
}

// rfind() with position 0 can match only at the very start, so a message without the library's
// prefix keeps its full text even if it contains "] ".
std::string parseMessage(std::string what) {
    // "[json.exception.parse_error.101] parse error at line 1, column 2: ..." -> "parse error at ..."
    if (size_t close = what.find("] "); what.rfind("[json.exception.", 0) == 0 && close != std::string::npos)
        what.erase(0, close + 2);
    return printable(what);
}

}  // namespace

ContentLibrary::ContentLibrary(std::string dir) : dir_(std::move(dir)) {}
ContentLibrary::~ContentLibrary() = default;

std::string ContentLibrary::buildListPath() const { return dir_ + "/build.json"; }

std::string ContentLibrary::scenePath(std::string_view sceneName) const {
    return dir_ + "/scenes/" + std::string(sceneName) + ".json";
}

bool ContentLibrary::readBuildList(ErrorList& errors) {
    // Cleared before anything can fail, so a failed read leaves no scenes of an earlier list
    // behind.
    scenes_.clear();
    const std::string file = buildListPath();
    std::unique_ptr<JsonDocument> doc = readFile(file, errors);
    if (!doc) return false;
    const Json root = doc->root();
    const Json list = root.find("scenes");
    if (!list.isArray()) {
        errors.add(file + ": /scenes: expected a list of scene names");
        return false;
    }
    // A bad entry does not stop the loop, so one run reports all the bad names. The list is
    // emptied at the end if any fault was found.
    bool ok = true;
    for (size_t i = 0; i < list.size(); ++i) {
        const Json n = list[i];
        const std::string_view name = n.string();
        // A scene name becomes a file name: keep it a plain name.
        if (!n.isString() || name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
            name == "." || name == "..") {
            errors.add(file + ": /scenes/" + std::to_string(i) + ": expected a scene name (no folders)");
            ok = false;
            continue;
        }
        scenes_.emplace_back(name);
    }
    // Unknown keys count as errors, so a misspelt key is not silently ignored.
    for (const Json member : root)
        if (member.key() != "scenes") {
            errors.add(file + ": /" + printable(member.key()) + ": unknown key '" + printable(member.key()) +
                       "'");
            ok = false;
        }
    if (!ok) scenes_.clear();
    return ok;
}

// Clearing documents_ destroys the parsed documents, so pointers that templateDocument() returned
// earlier must not be used after a new scan.
void ContentLibrary::scanTemplates(ErrorList& errors) {
    templates_.clear();
    documents_.clear();
    const fs::path root = fs::path(dir_) / "templates";
    std::error_code ec;
    // A content folder without a templates directory is valid and simply has no templates.
    if (!fs::is_directory(root, ec)) return;
    std::vector<fs::path> files;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && it->path().extension() == ".json") files.push_back(it->path());
    // Directory order is unspecified; sorting makes the same file win a name clash on every run.
    std::sort(files.begin(), files.end());
    for (const fs::path& p : files) {
        std::string name = p.stem().string();
        // emplace() keeps the first entry: with a/bus.json and b/bus.json under templates, "bus"
        // stays with the one in a and the other is reported.
        auto [at, added] = templates_.emplace(name, p.string());
        if (!added)
            errors.add(p.string() + ": template name '" + name + "' is already used by " + at->second);
    }
}

std::vector<std::string> ContentLibrary::templateNames() const {
    std::vector<std::string> out;
    out.reserve(templates_.size());
    for (const auto& [name, file] : templates_) out.push_back(name);
    return out;
}

std::string ContentLibrary::templatePath(std::string_view name) const {
    auto it = templates_.find(name);
    return it == templates_.end() ? std::string() : it->second;
}

// An unknown name gives null without a message, so the caller has to report it. A failed read is
// stored as well, as a null document with its messages, so the file is not read again and each
// later caller still gets the errors.
const JsonDocument* ContentLibrary::templateDocument(std::string_view name, ErrorList& errors) {
    auto it = documents_.find(name);
    if (it == documents_.end()) {
        auto file = templates_.find(name);
        if (file == templates_.end()) return nullptr;
        // A separate list catches just this file's messages, so that they can be kept with the
        // document.
        ErrorList readErrors;
        Cached c;
        c.doc = readFile(file->second, readErrors);
        c.errors = readErrors.messages();
        it = documents_.emplace(std::string(name), std::move(c)).first;
    }
    for (const std::string& m : it->second.errors) errors.add(m);
    return it->second.doc.get();
}

std::unique_ptr<JsonDocument> ContentLibrary::readFile(const std::string& path, ErrorList& errors) {
    std::error_code ec;
    // The size is asked before opening, so an oversized file is refused without reading or
    // allocating for it. A file of exactly kMaxFileBytes passes.
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        errors.add(path + ": cannot read the file (" + ec.message() + ")");
        return nullptr;
    }
    if (size > kMaxFileBytes) {
        errors.add(path + ": the file is larger than " + std::to_string(kMaxFileBytes >> 20) + " MB");
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.add(path + ": cannot open the file");
        return nullptr;
    }
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // The file may have shrunk since its size was taken; only the bytes really read are parsed.
    text.resize(static_cast<size_t>(in.gcount()));
    return parse(text, path, errors);
}

std::unique_ptr<JsonDocument> ContentLibrary::parse(std::string_view text, const std::string& file,
                                                    ErrorList& errors) {
    std::string error;
    std::unique_ptr<JsonDocument> doc = JsonDocument::parse(text, error);
    if (!doc) errors.add(file + ": invalid JSON: " + parseMessage(std::move(error)));
    return doc;
}

}  // namespace engine
