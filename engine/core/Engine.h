#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/ClassKey.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"

namespace engine {

/// A part of the engine with its own work in the frame (physics, input, audio, rendering).
/// Subsystems are called in the order they were added.
class Subsystem {
public:
    virtual ~Subsystem() = default;
    /// Step 1: poll the platform (input edges, pointer events, focus).
    virtual void beginFrame() {}
    /// Step 3, once per fixed step after every component's fixed update: step the simulation
    /// by `dt` seconds and deliver what it produced (contacts).
    virtual void fixedStep(float /*dt*/) {}
    /// Step 6, after late update: draw and present.
    virtual void render() {}
    /// Step 6 instead of render() in a frame that ends in a scene load: nothing is drawn or
    /// presented (the screen keeps the last frame); drop what the frame queued for drawing.
    virtual void skipRender() {}
    /// Step 7, after destruction and any scene load.
    virtual void endFrame() {}
};

/// Builds one scene into the world. prepare() validates everything first and returns an empty
/// function (after logging why) when the scene cannot be loaded, so the current scene stays.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    [[nodiscard]] virtual int sceneCount() const = 0;
    [[nodiscard]] virtual std::string sceneName(int buildIndex) const = 0;
    [[nodiscard]] virtual std::function<void()> prepare(int buildIndex) = 0;
    /// Reads build index `buildIndex` ahead of its load, a step at a time until `until` has
    /// passed (at least one step), so that its prepare() finds the work done. True while more is
    /// left to read. What it reads changes nothing a load does, faults included. The default
    /// reads nothing ahead.
    [[nodiscard]] virtual bool readAhead(int /*buildIndex*/,
                                         std::chrono::steady_clock::time_point /*until*/) {
        return false;
    }
};

/// The frame loop of DESIGN's order: poll, time, fixed steps, start and update, delayed calls
/// and sequences, late update and render, end of frame (destruction, scene load). One at a time.
class Engine {
public:
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;
    ~Engine();

    /// The running engine (asserts there is one).
    [[nodiscard]] static Engine& current();
    [[nodiscard]] static bool exists();

    [[nodiscard]] World& world() { return world_; }

    /// Adds a subsystem; the engine owns it. Returns a reference for convenience.
    template <class T>
    T& addSubsystem(std::unique_ptr<T> s) {
        T& ref = *s;
        subsystems_.push_back(std::move(s));
        found_.clear();
        return ref;
    }
    /// The first subsystem of type T, or null. Remembered per T until the next addSubsystem
    /// (game code asks for the physics world on every ray it casts).
    template <class T>
    [[nodiscard]] T* subsystem() const {
        const auto key = static_cast<size_t>(detail::classKeyOf<T>());
        if (key >= found_.size()) found_.resize(key + 1);
        Found& f = found_[key];
        if (!f.known) {
            f.known = true;
            f.subsystem = nullptr;
            for (const auto& s : subsystems_)
                if (auto* t = dynamic_cast<T*>(s.get())) {
                    f.subsystem = t;
                    break;
                }
        }
        return static_cast<T*>(f.subsystem);
    }

    /// Runs one frame that took `realSeconds` of real time (capped at 1/3 s).
    void frame(float realSeconds);
    /// Runs `count` frames of `step` seconds each (the fixed-step clock of tests and headless runs).
    void runFrames(int count, float step = Time::kFixedDeltaTime);
    /// Runs frames of `step` until `seconds` of real (unscaled) time have passed.
    void runSeconds(float seconds, float step = Time::kFixedDeltaTime);

    /// Where scenes come from (the scene loader installs itself here).
    void setSceneSource(std::shared_ptr<SceneSource> source) { sceneSource_ = std::move(source); }
    [[nodiscard]] SceneSource* sceneSource() const { return sceneSource_.get(); }

    /// Asks for build index `index` to load at the end of this frame; asking twice in a frame
    /// loads the last one asked for, once.
    void requestSceneLoad(int index);
    /// Loads a scene now (start-up and tests); false when it could not be loaded.
    bool loadSceneNow(int index);
    /// The build index of the scene in play; -1 before any.
    [[nodiscard]] int currentSceneIndex() const { return currentScene_; }
    /// Hears every scene load after the old scene is gone and before the new one is built, with
    /// its build index (a replay recorder takes its starting state there). Empty: none.
    void setSceneBuildListener(std::function<void(int)> listener) {
        sceneBuildListener_ = std::move(listener);
    }
    /// Scenes to read ahead of their loads, in this order: at the end of each frame that loads
    /// nothing, once the scene in play has shown kReadAheadAfterFrames frames, the scene source
    /// reads for up to `sliceSeconds` (wall time). Empty, the default: nothing is read ahead.
    void setReadAhead(std::vector<int> buildIndices, double sliceSeconds);
    /// True while scenes named by setReadAhead() are still to be read.
    [[nodiscard]] bool readingAhead() const { return !readAhead_.empty(); }
    /// Frames a newly loaded scene shows before reading ahead resumes (its first frames build
    /// and upload what it draws).
    static constexpr int kReadAheadAfterFrames = 10;

    /// Counts scene loads that happened (tests).
    [[nodiscard]] int sceneLoadCount() const { return sceneLoads_; }

    /// The platform reports a focus change; components hear it in the next frame's step 1.
    void notifyFocus(bool focused) { pendingFocus_.push_back(focused); }
    /// The focus changes reported so far for this frame, in order (a replay records them in
    /// step 1, after the platform has polled).
    [[nodiscard]] const std::vector<bool>& pendingFocus() const { return pendingFocus_; }
    /// Drops this frame's focus changes (a replay puts the recorded ones in their place).
    void clearPendingFocus() { pendingFocus_.clear(); }

    /// Asks the process to end with `status` after this frame.
    void requestQuit(int status = 0) { quitStatus_ = status; }
    [[nodiscard]] std::optional<int> quitRequested() const { return quitStatus_; }

private:
    void fixedSteps();
    void endOfFrame();
    void readAheadSlice();

    struct Found {
        bool known = false;
        void* subsystem = nullptr;  // the T* itself, not its Subsystem part
    };

    World world_;
    std::vector<std::unique_ptr<Subsystem>> subsystems_;
    mutable std::vector<Found> found_;  // subsystem<T>() by classKey of T
    std::shared_ptr<SceneSource> sceneSource_;
    std::optional<int> requestedScene_;
    std::vector<bool> pendingFocus_;
    std::function<void(int)> sceneBuildListener_;
    std::optional<int> quitStatus_;
    double accumulator_ = 0.0;
    int currentScene_ = -1;
    int sceneLoads_ = 0;
    std::vector<int> readAhead_;   // build indices still to read ahead, first next
    double readAheadSlice_ = 0.0;  // seconds a frame
    int framesInScene_ = 0;        // frames since the last scene load
};

/// Scene loading for game code.
class SceneManager {
public:
    /// Loads build index `index` at the end of this frame.
    static void loadScene(int index) { Engine::current().requestSceneLoad(index); }
    /// The build index of the scene in play.
    [[nodiscard]] static int activeSceneIndex() { return Engine::current().currentSceneIndex(); }
};

/// Object templates instantiated by resource name ("Adsmanager", "Passenger"). The scene loader
/// registers every template file; code and tests may register builders of their own.
class Resources {
public:
    using Builder = std::function<GameObject*(GameObject* parent)>;
    /// Registers (or replaces) the template `name`.
    static void registerTemplate(std::string name, Builder builder);
    /// Forgets every registered template.
    static void clearTemplates();
    [[nodiscard]] static bool hasTemplate(std::string_view name);
    /// Makes a new object tree from template `name` (woken like a loaded scene); null and one log
    /// line when there is no such template.
    static GameObject* instantiate(std::string_view name, GameObject* parent = nullptr);
};

}  // namespace engine
