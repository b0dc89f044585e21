// Preloaded into the game by the launch benchmarks (LD_PRELOAD). After the K-th engine frame
// returns it writes "frame K NS RSS_KB HWM_KB", and after the K-th presented frame (an
// SDL_GL_SwapWindow returns) "present K NS RSS_KB HWM_KB", for each K in CITYBUS_PROBE_MARKS
// (a comma list, default "1"), to the file descriptor CITYBUS_PROBE_FD. NS is CLOCK_REALTIME in
// nanoseconds; the memory figures are VmRSS and VmHWM of /proc/self/status. It changes nothing
// the game does.
#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <set>
#include <string>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

long statusKb(const std::string& text, const char* key) {
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::atol(text.c_str() + at + std::strlen(key));
}

const std::set<long>& marks() {
    static const std::set<long> m = [] {
        std::set<long> out;
        const char* list = std::getenv("CITYBUS_PROBE_MARKS");
        std::string s = list ? list : "1";
        for (size_t from = 0; from <= s.size();) {
            const size_t comma = std::min(s.find(',', from), s.size());
            if (comma > from) out.insert(std::atol(s.substr(from, comma - from).c_str()));
            from = comma + 1;
        }
        return out;
    }();
    return m;
}

void report(const char* what, long count) {
    if (!marks().count(count)) return;
    const long long ns = nowNs();
    const char* fd = std::getenv("CITYBUS_PROBE_FD");
    if (!fd) return;
    std::string status;
    if (FILE* f = std::fopen("/proc/self/status", "r")) {
        char buf[4096];
        for (size_t n; (n = std::fread(buf, 1, sizeof buf, f)) > 0;) status.append(buf, n);
        std::fclose(f);
    }
    char line[160];
    const int n = std::snprintf(line, sizeof line, "%s %ld %lld %ld %ld\n", what, count, ns,
                                statusKb(status, "VmRSS:"), statusKb(status, "VmHWM:"));
    if (n > 0) (void)!write(std::atoi(fd), line, static_cast<size_t>(n));
}

template <class Fn>
Fn next(const char* symbol) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, symbol));
}

long presents = 0;
long frames = 0;

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
    if (real) real(window);
    report("present", ++presents);
}

// engine::Engine::frame(float), called from the executable's run loops through the engine
// library's dynamic symbol table.
extern "C" void _ZN6engine6Engine5frameEf(void* self, float seconds) {
    static auto real = next<void (*)(void*, float)>("_ZN6engine6Engine5frameEf");
    if (real) real(self, seconds);
    report("frame", ++frames);
}
