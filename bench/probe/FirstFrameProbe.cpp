// Preloaded into the game by bench_startup (LD_PRELOAD): notes the wall-clock moment the first
// frame is presented (the first SDL_GL_SwapWindow returns) and the moment the first engine frame
// returns (the only mark a headless run has), and writes both, as nanoseconds of CLOCK_REALTIME,
// to the file descriptor named by CITYBUS_PROBE_FD. It changes nothing the game does.
#include <dlfcn.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return static_cast<long long>(ts.tv_sec) * 1'000'000'000LL + ts.tv_nsec;
}

void report(const char* what, std::atomic<bool>& done) {
    if (done.exchange(true)) return;
    const char* fd = std::getenv("CITYBUS_PROBE_FD");
    if (!fd) return;
    char line[96];
    const int n = std::snprintf(line, sizeof line, "%s %lld\n", what, nowNs());
    if (n > 0) (void)!write(std::atoi(fd), line, static_cast<size_t>(n));
}

template <class Fn>
Fn next(const char* symbol) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, symbol));
}

std::atomic<bool> presented{false};
std::atomic<bool> framed{false};

}  // namespace

extern "C" void SDL_GL_SwapWindow(void* window) {
    static auto real = next<void (*)(void*)>("SDL_GL_SwapWindow");
    if (real) real(window);
    report("present", presented);
}

// engine::Engine::frame(float), called from the executable's run loop through the library's
// dynamic symbol table.
extern "C" void _ZN6engine6Engine5frameEf(void* self, float seconds) {
    static auto real = next<void (*)(void*, float)>("_ZN6engine6Engine5frameEf");
    if (real) real(self, seconds);
    report("frame", framed);
}
