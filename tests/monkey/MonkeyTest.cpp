// A seeded monkey plays the whole game headless from the start-up scene: random keys, mouse and
// touch presses (on buttons and anywhere), gamepad buttons and sticks and focus changes, all as
// SDL events through the platform's event translation. After every frame it checks what a
// player must always be able to rely on. A failure prints the seed and the last events.
//
// CITYBUS_MONKEY_SEED=first, CITYBUS_MONKEY_SEEDS=count and CITYBUS_MONKEY_FRAMES=n run other
// seeds or longer, CITYBUS_MONKEY_KEEP_GOING=1 plays on after a failure (scripts/monkey); the
// defaults are the short run scripts/test makes under the sanitizers.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameRuntime.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/platform/detail/EventTranslator.h"
#include "engine/prefs/Prefs.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectLayout.h"
#include "engine/ui/Text.h"
#include "game/menus/LevelSelectionScript.h"
#include "game/menus/vehicleSelection.h"
#include "game/saved/PrefKeys.h"
#include "game/saved/SaveFailedNotice.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::GameObject;

constexpr int kWidth = 1280, kHeight = 720;
// Longest the player may be left with nothing to press: the start-up scene's wait (14 s), a
// loading bar or an advert closing by itself stay well below.
constexpr int kMostFramesWithoutAButton = 30 * 50;

// The dialogs of every scene; at most one may be open at a time. The level's are the children
// of its HUD's "Dialogs"; the menus' go by name.
const std::set<std::string> kMenuDialogs = {"LockedDialog",   "CashWarning", "Congrats",        "ExitDialog",
                                            "SettingsDialog", "LockDialog",  "NoInternetDialog"};
bool isDialog(const GameObject& o) {
    return kMenuDialogs.count(o.name()) || (o.parent() && o.parent()->name() == "Dialogs");
}
// Dialogs that stop the game: behind them nothing may run.
const std::set<std::string> kPausing = {"Pause", "CompleteDialog", "FailDialog", "FuelDialog"};

const SDL_Keycode kKeys[] = {SDLK_ESCAPE, SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_SPACE,
                             SDLK_RETURN, SDLK_w,  SDLK_a,    SDLK_s,    SDLK_d,     SDLK_j,
                             SDLK_l,      SDLK_p,  SDLK_m,    SDLK_c,    SDLK_h,     SDLK_TAB,
                             SDLK_1,      SDLK_2,  SDLK_3,    SDLK_e,    SDLK_q,     SDLK_BACKSPACE};
const SDL_GameControllerButton kPadButtons[] = {SDL_CONTROLLER_BUTTON_A,
                                                SDL_CONTROLLER_BUTTON_B,
                                                SDL_CONTROLLER_BUTTON_X,
                                                SDL_CONTROLLER_BUTTON_Y,
                                                SDL_CONTROLLER_BUTTON_BACK,
                                                SDL_CONTROLLER_BUTTON_START,
                                                SDL_CONTROLLER_BUTTON_DPAD_UP,
                                                SDL_CONTROLLER_BUTTON_DPAD_DOWN,
                                                SDL_CONTROLLER_BUTTON_DPAD_LEFT,
                                                SDL_CONTROLLER_BUTTON_DPAD_RIGHT,
                                                SDL_CONTROLLER_BUTTON_LEFTSHOULDER,
                                                SDL_CONTROLLER_BUTTON_RIGHTSHOULDER};

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

class Monkey {
public:
    explicit Monkey(std::uint64_t seed) : seed_(seed), rng_(seed) {
        translator_.setSizes({kWidth, kHeight}, {kWidth, kHeight});
    }

    // Plays `frames` frames; empty when every invariant held, else what broke and the last events.
    std::string play(int frames) {
        engine::Log::setStdout(false);
        test::TempFolder data;
        engine::Random::seed(seed_);
        engine::Prefs::open(data.path());
        std::string failure;
        {
            engine::Engine engine;
            app::RuntimeDef def;
            def.windowed = false;
            def.contentDir = std::string(CITYBUS_SOURCE_DIR) + "/content";
            def.dataDir = data.path();
            if (!app::assembleRuntime(engine, def)) return "the runtime did not assemble";
            GameObject* notices = GameObject::create("Notices");
            notices->addComponent<SaveFailedNotice>();
            notices->dontDestroyOnLoad();
            if (!engine.loadSceneNow(0)) failure = "the start-up scene did not load";
            for (frame_ = 0; (failure.empty() || keepGoing_) && frame_ < frames && !engine.quitRequested();
                 ++frame_) {
                act();
                engine.frame(engine::Time::kFixedDeltaTime);
                if (std::string broke = check(engine); !broke.empty()) report(broke, failure);
            }
            app::disassembleRuntime();
        }
        engine::Prefs::close();
        return failure;
    }

    /// Plays on after a failure, reporting the first of each kind (CITYBUS_MONKEY_KEEP_GOING=1):
    /// a fault found early does not hide the ones behind it.
    void keepGoing(bool on) { keepGoing_ = on; }

    /// The build indices the run reached, for the summary line.
    [[nodiscard]] std::string visited() const {
        std::string out;
        for (int i : visited_) out += (out.empty() ? "" : ",") + std::to_string(i);
        return out;
    }

private:
    // Adds one failure's report to `out`: the seed, the frame, what broke and the last events.
    // Playing on, a kind already reported (the text before any number) is not repeated.
    void report(const std::string& broke, std::string& out) {
        if (!kinds_.insert(broke.substr(0, broke.find_first_of("0123456789"))).second) return;
        std::ostringstream r;
        r << (out.empty() ? "" : "\n") << "monkey seed " << seed_ << ", frame " << frame_ << ", scene "
          << scene_ << ": " << broke << "\nlast events:";
        for (const std::string& e : recent_) r << "\n  " << e;
        out += r.str();
    }

    void note(std::string what) {
        recent_.push_back("frame " + std::to_string(frame_) + ": " + std::move(what));
        if (recent_.size() > 25) recent_.pop_front();
    }
    int below(int n) { return static_cast<int>(rng_() % static_cast<std::uint64_t>(n)); }

    void send(const SDL_Event& e) { (void)translator_.handle(e); }
    void later(int frames, const SDL_Event& e) { due_.emplace(frame_ + frames, e); }

    SDL_Event pointer(bool finger, bool down, float x, float y) {
        SDL_Event e{};
        if (finger) {
            e.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
            e.tfinger.fingerId = 1 + below(3);
            e.tfinger.x = x / kWidth;
            e.tfinger.y = y / kHeight;
        } else {
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = static_cast<int>(x);
            e.button.y = static_cast<int>(y);
        }
        return e;
    }

    // A press with its release a few frames later, at a point in SDL's window coordinates.
    void press(float x, float y, const std::string& what) {
        const bool finger = below(2) == 0;
        SDL_Event down = pointer(finger, true, x, y);
        SDL_Event up = down;
        if (finger) {
            up.type = SDL_FINGERUP;
        } else {
            up.type = SDL_MOUSEBUTTONUP;
        }
        send(down);
        later(1 + below(20), up);
        note(std::string(finger ? "touch " : "click ") + what + " at " + std::to_string(static_cast<int>(x)) +
             "," + std::to_string(static_cast<int>(y)));
    }

    void tapAButton() {
        std::vector<GameObject*> buttons;
        engine::Engine::current().world().forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (auto* b = o.getComponent<engine::ui::Button>(); b && b->interactable()) buttons.push_back(&o);
        });
        if (buttons.empty()) return;
        GameObject* b = buttons[static_cast<std::size_t>(below(static_cast<int>(buttons.size())))];
        const std::optional<engine::ui::RectLayout> l = engine::ui::RectLayout::of(*b);
        if (!l) return;
        const engine::Vec2 centre = l->toScreen.apply(l->center());  // pixels, origin lower left
        press(centre.x, kHeight - centre.y, "button " + b->name());
    }

    void act() {
        for (auto it = due_.begin(); it != due_.end() && it->first <= frame_; it = due_.erase(it))
            send(it->second);
        if (below(4) != 0) return;  // a person does not act every frame
        SDL_Event e{};
        switch (below(9)) {
            case 0:
            case 1:
            case 2:
                tapAButton();
                return;
            case 3:
                press(static_cast<float>(below(kWidth)), static_cast<float>(below(kHeight)), "anywhere");
                return;
            case 4: {
                const SDL_Keycode key = kKeys[below(static_cast<int>(std::size(kKeys)))];
                e.type = SDL_KEYDOWN;
                e.key.keysym.sym = key;
                send(e);
                e.type = SDL_KEYUP;
                later(1 + below(60), e);
                note(std::string("key ") + SDL_GetKeyName(key));
                return;
            }
            case 5: {
                e.type = SDL_CONTROLLERBUTTONDOWN;
                e.cbutton.button =
                    static_cast<Uint8>(kPadButtons[below(static_cast<int>(std::size(kPadButtons)))]);
                send(e);
                e.type = SDL_CONTROLLERBUTTONUP;
                later(1 + below(40), e);
                note("pad button " + std::to_string(e.cbutton.button));
                return;
            }
            case 6: {
                e.type = SDL_CONTROLLERAXISMOTION;
                e.caxis.axis = static_cast<Uint8>(below(SDL_CONTROLLER_AXIS_MAX));
                e.caxis.value = static_cast<Sint16>(below(65536) - 32768);
                send(e);
                note("pad axis " + std::to_string(e.caxis.axis) + " = " + std::to_string(e.caxis.value));
                return;
            }
            case 7: {
                e.type = SDL_MOUSEMOTION;
                e.motion.x = below(kWidth);
                e.motion.y = below(kHeight);
                send(e);
                return;
            }
            default: {
                if (below(8) != 0) return;
                e.type = SDL_WINDOWEVENT;
                e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
                send(e);
                e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
                later(1 + below(200), e);
                note("focus lost, back later");
                return;
            }
        }
    }

    std::string check(engine::Engine& engine) {
        scene_ = engine.currentSceneIndex();
        visited_.insert(scene_);
        std::vector<std::string> open;
        bool pressable = false;
        engine.world().forEachObject([&](GameObject& o) {
            if (!o.activeInHierarchy()) return;
            if (isDialog(o)) open.push_back(o.name());
            if (auto* b = o.getComponent<engine::ui::Button>(); b && b->interactable()) pressable = true;
        });
        if (open.size() > 1) return "two dialogs at once: " + open[0] + " and " + open[1];
        for (const std::string& d : open)
            if (kPausing.count(d) && engine::Time::timeScale() != 0.0f)
                return "the game runs at time scale " + std::to_string(engine::Time::timeScale()) +
                       " behind " + d;
        framesWithoutButton_ = pressable ? 0 : framesWithoutButton_ + 1;
        if (framesWithoutButton_ > kMostFramesWithoutAButton) return "nothing to press for 30 s";
        return checkSave(engine);
    }

    // What the game shows must be what the save holds, and progress never goes back. A scene
    // just loaded has not started yet (its texts are set in its first frame): it is looked at
    // from its second frame on.
    std::string checkSave(engine::Engine& engine) {
        if (engine.sceneLoadCount() != loads_) {
            loads_ = engine.sceneLoadCount();
            settled_ = 0;
        }
        const bool started = ++settled_ > 2;
        const std::int32_t cash = PrefKeys::cash.get();
        if (cash < 0) return "cash is negative: " + std::to_string(cash);
        for (int i : owned_)
            if (PrefKeys::vehiclelock(i).get() != 1) return "bus " + std::to_string(i) + " is locked again";
        for (int k : unlocked_)
            if (PrefKeys::unlocklevelno(k).get() != 1)
                return "level " + std::to_string(k) + " is locked again";
        for (int i = 0; i < 5; ++i)
            if (PrefKeys::vehiclelock(i).get() == 1) owned_.insert(i);
        for (int k = 1; k <= 10; ++k)
            if (PrefKeys::unlocklevelno(k).get() == 1) unlocked_.insert(k);
        std::string shown;
        engine.world().forEachObject([&](GameObject& o) {
            if (!started || !shown.empty() || !o.activeInHierarchy()) return;
            if (auto* garage = o.getComponent<vehicleSelection>();
                garage && garage->cashtext && garage->cashtext->gameObject().activeInHierarchy() &&
                garage->cashtext->text() != std::to_string(PrefKeys::cash.get(0)))
                shown = "the garage shows cash " + garage->cashtext->text() + ", the save holds " +
                        std::to_string(cash);
            if (auto* map = o.getComponent<LevelSelectionScript>(); map && map->levelsLock)
                for (int k = 1; k <= map->levelsLock->childCount() && k <= 10 && shown.empty(); ++k)
                    if (GameObject* lock = map->levelsLock->child(k - 1);
                        lock && lock->activeSelf() != (PrefKeys::unlocklevelno(k).get() != 1))
                        shown = "the level map shows level " + std::to_string(k) +
                                (lock->activeSelf() ? " locked" : " open") + " against the save";
        });
        return shown;
    }

    std::uint64_t seed_;
    std::mt19937_64 rng_;
    engine::detail::EventTranslator translator_;
    std::multimap<int, SDL_Event> due_;
    std::deque<std::string> recent_;
    std::set<int> owned_, unlocked_;
    std::set<int> visited_;
    int frame_ = 0;
    int scene_ = -1;
    int framesWithoutButton_ = 0;
    bool keepGoing_ = false;
    std::set<std::string> kinds_;
    int loads_ = -1;
    int settled_ = 0;
};

// One seed in a process of its own, as a player starts the game: class-wide state (the mode
// chosen, the level flags) starts from launch, whatever seed ran before. Returns the summary
// line and, after a failure, its report.
std::pair<std::string, std::string> playIsolated(std::uint64_t seed, int frames) {
    int fds[2];
    if (::pipe(fds) != 0) return {"no pipe", "no pipe"};
    std::fflush(nullptr);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        Monkey monkey(seed);
        monkey.keepGoing(envNumber("CITYBUS_MONKEY_KEEP_GOING", 0) == 1);
        const std::string failure = monkey.play(frames);
        const std::string text = "monkey seed " + std::to_string(seed) + ": " +
                                 (failure.empty() ? "clean" : "FAILED") + " (scenes " + monkey.visited() +
                                 ")\n" + failure;
        for (std::size_t at = 0; at < text.size();) {
            const ssize_t n = ::write(fds[1], text.data() + at, text.size() - at);
            if (n <= 0) break;
            at += static_cast<std::size_t>(n);
        }
        _exit(0);
    }
    ::close(fds[1]);
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = ::read(fds[0], buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    const std::size_t line = text.find('\n');
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || line == std::string::npos)
        return {"monkey seed " + std::to_string(seed) + ": CRASHED",
                "monkey seed " + std::to_string(seed) + ": the game died (status " + std::to_string(status) +
                    ")\n" + text};
    return {text.substr(0, line), text.substr(line + 1)};
}

// The seeds scripts/test runs: 2, 21 and 29 reach the level scene; 3, 4 and 13 once opened two
// dialogs at once (objective and pause; exit and settings in the main menu; the garage's lock and
// cash warning) within their first 4000 frames. scripts/monkey runs every seed.
constexpr std::uint64_t kShortRunSeeds[] = {2, 3, 4, 13, 21, 29};

TEST(Monkey, SeededRunsKeepEveryInvariant) {
    std::vector<std::uint64_t> seeds(std::begin(kShortRunSeeds), std::end(kShortRunSeeds));
    if (const std::uint64_t first = envNumber("CITYBUS_MONKEY_SEED", 0); first > 0) {
        seeds.clear();
        for (std::uint64_t s = first; s < first + envNumber("CITYBUS_MONKEY_SEEDS", 1); ++s)
            seeds.push_back(s);
    }
    const int frames = static_cast<int>(envNumber("CITYBUS_MONKEY_FRAMES", 4000));
    for (const std::uint64_t seed : seeds) {
        const auto [summary, failure] = playIsolated(seed, frames);
        std::printf("%s\n", summary.c_str());
        std::fflush(stdout);
        if (!failure.empty()) ADD_FAILURE() << failure;
    }
}

}  // namespace
