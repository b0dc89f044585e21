/*
 * Builds the identity string from the version text and, outside WebAssembly, from the build ids
 * found in the loaded ELF images. One Walk is handed through dl_iterate_phdr to a callback that
 * runs for each loaded object and folds the ids it accepts into one running hash. The result
 * therefore depends on the order in which the loader reports the objects.
 */
#include "engine/replay/BuildIdentity.h"

#ifdef __EMSCRIPTEN__
namespace engine {
// A WebAssembly module carries no ELF build notes: its identity is its version and kind.
std::string BuildIdentity::of(const std::string& version) { return version + "+wasm"; }
}  // namespace engine
#else
#include <dlfcn.h>
#include <elf.h>
#include <link.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace engine {
namespace {

struct Walk {
    // A view into the loader's own file name string, so that string has to outlive the walk.
    std::string_view engineFolder;
    std::uint64_t hash = 14695981039346656037ull;
    // Counts the ids folded in, so that a walk that found none can be told from one that did.
    int ids = 0;
};

void mix(std::uint64_t& h, const unsigned char* p, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
}

std::string_view folderOf(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash);
}

int visit(dl_phdr_info* info, std::size_t, void* data) {
    auto& walk = *static_cast<Walk*>(data);
    const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
    // The executable (empty name) and its own libraries; the system's are not this build's.
    if (!name.empty() && folderOf(name) != walk.engineFolder) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        if (ph.p_type != PT_NOTE) continue;
        const auto* at = reinterpret_cast<const unsigned char*>(info->dlpi_addr + ph.p_vaddr);
        const unsigned char* end = at + ph.p_memsz;
        while (at + sizeof(ElfW(Nhdr)) <= end) {
            ElfW(Nhdr) note;
            std::memcpy(&note, at, sizeof note);
            const unsigned char* nameAt = at + sizeof note;
            // Name and description are each padded to four bytes: a size of 4 stays 4, while 5
            // becomes (5 + 3) & ~3 = 8.
            const unsigned char* desc = nameAt + ((note.n_namesz + 3u) & ~3u);
            if (note.n_type == NT_GNU_BUILD_ID && note.n_namesz == 4 && std::memcmp(nameAt, "GNU", 4) == 0 &&
                desc + note.n_descsz <= end) {
                mix(walk.hash, desc, note.n_descsz);
                ++walk.ids;
            }
            at = desc + ((note.n_descsz + 3u) & ~3u);
        }
    }
    // Zero lets dl_iterate_phdr go on to the next object; any other value would end the walk.
    return 0;
}

}  // namespace

std::string BuildIdentity::of(const std::string& version) {
    Dl_info self{};
    Walk walk;
    if (dladdr(reinterpret_cast<void*>(&BuildIdentity::of), &self) && self.dli_fname)
        walk.engineFolder = folderOf(self.dli_fname);
    dl_iterate_phdr(visit, &walk);
    if (walk.ids == 0) return version + "+none";
    // Sixteen digits and the terminating zero.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(walk.hash));
    return version + "+" + hex;
}

}  // namespace engine
#endif
