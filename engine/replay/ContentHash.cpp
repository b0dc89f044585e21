/*
 * Walks a folder tree, sorts the relative paths it finds, then folds each path and that file's
 * bytes into one running hash. The sort has to come before the hashing, because directory order is
 * unspecified and the hash depends on order.
 */
#include "engine/replay/ContentHash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <vector>

namespace engine {
namespace {

constexpr std::uint64_t kPrime = 1099511628211ull;

void mix(std::uint64_t& h, const char* data, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        // Where char is signed, the cast keeps a byte such as 0xff at 255 instead of extending its
        // sign over the high bits.
        h ^= static_cast<unsigned char>(data[i]);
        h *= kPrime;
    }
}

}  // namespace

std::uint64_t ContentHash::of(const std::string& folder) {
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, fs::directory_options::follow_directory_symlink, ec),
         end;
         !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(fs::relative(it->path(), folder, ec).generic_string());
    if (ec || files.empty()) return 0;
    std::sort(files.begin(), files.end());
    std::uint64_t h = 14695981039346656037ull;
    std::vector<char> buffer(1 << 16);
    for (const std::string& f : files) {
        mix(h, f.data(), f.size() + 1);  // the terminating zero keeps "ab"+"c" apart from "a"+"bc"
        std::ifstream in(fs::path(folder) / f, std::ios::binary);
        while (in) {
            // A 70000-byte file takes two reads, 65536 and then 4464 bytes; the short second read
            // ends the loop, and gcount still covers its bytes.
            in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
            mix(h, buffer.data(), static_cast<std::size_t>(in.gcount()));
        }
    }
    return h;
}

}  // namespace engine
