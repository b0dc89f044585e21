/*
 * Drives the game frame by frame and replaces the scene in play. frame() hands control in a fixed
 * order to the subsystems, the clock and the world, then endOfFrame() removes destroyed objects
 * and either loads the requested scene or spends a slice reading ahead. Scene requests and focus
 * changes wait in members until their point in the frame. gCurrent gives static code the one
 * running engine. The template registry at the end is shared by the process, not held by an
 * engine.
 */
#include "engine/core/Engine.h"

#include <map>

#include "engine/core/Assert.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {
Engine* gCurrent = nullptr;
}

Engine::Engine() {
    ENGINE_ASSERT(gCurrent == nullptr, "only one Engine runs at a time");
    gCurrent = this;
    Time::reset();
}

Engine::~Engine() {
    // The world goes first, while the subsystems and gCurrent are still there for teardown code
    // that asks for them. found_ holds raw pointers into subsystems_, so it is emptied before they
    // are freed.
    world_.destroyAll();
    found_.clear();
    subsystems_.clear();
    gCurrent = nullptr;
}

Engine& Engine::current() {
    ENGINE_ASSERT(gCurrent != nullptr, "no Engine is running");
    return *gCurrent;
}

bool Engine::exists() { return gCurrent != nullptr; }

void Engine::frame(float realSeconds) {
    for (auto& s : subsystems_) s->beginFrame();
    std::vector<bool> focus;
    // Swapping empties the queue before delivery, so a focus change reported by a handler waits
    // for the next frame.
    focus.swap(pendingFocus_);
    for (bool f : focus) world_.sendFocus(f);

    Time::beginFrame(realSeconds);
    world_.runStarts();
    fixedSteps();

    world_.runStartAndUpdate();
    world_.runDelayedCalls();
    world_.runSequences();
    world_.runLateUpdate();
    // A frame that ends in a scene load draws nothing: what it would show is about to go, and
    // the screen keeps the last frame until the new scene's first. The loading frame then costs
    // the load alone, not a draw of the old scene as well.
    for (auto& s : subsystems_) {
        if (requestedScene_)
            s->skipRender();
        else
            s->render();
    }
    endOfFrame();
}

void Engine::fixedSteps() {
    constexpr double step = Time::kFixedDeltaTime;
    accumulator_ += Time::deltaTime();
    // The tolerance lets a sum of deltas that rounding left just short of a step still count: at
    // step - 5e-8 one step runs, leaving -5e-8, which the clamp below turns into 0.
    while (accumulator_ + 1e-7 >= step) {
        accumulator_ -= step;
        world_.runFixedUpdate();
        for (auto& s : subsystems_) s->fixedStep(Time::kFixedDeltaTime);
    }
    if (accumulator_ < 0.0) accumulator_ = 0.0;
}

void Engine::endOfFrame() {
    world_.flushDestroyed();
    if (requestedScene_) {
        int index = *requestedScene_;
        // Cleared before the load, so a request made while the new scene is built survives to the
        // end of the next frame.
        requestedScene_.reset();
        loadSceneNow(index);
    } else {
        readAheadSlice();
    }
    for (auto& s : subsystems_) s->endFrame();
}

void Engine::setReadAhead(std::vector<int> buildIndices, double sliceSeconds) {
    readAhead_ = std::move(buildIndices);
    readAheadSlice_ = sliceSeconds;
}

void Engine::readAheadSlice() {
    // The counter moves only when there is something to read and a source to read it; after a load
    // the first 10 such calls return and the 11th reads.
    if (readAhead_.empty() || !sceneSource_ || ++framesInScene_ <= kReadAheadAfterFrames) return;
    const auto until =
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                               std::chrono::duration<double>(readAheadSlice_));
    if (!sceneSource_->readAhead(readAhead_.front(), until)) readAhead_.erase(readAhead_.begin());
}

void Engine::runFrames(int count, float step) {
    for (int i = 0; i < count && !quitStatus_; ++i) frame(step);
}

void Engine::runSeconds(float seconds, float step) {
    const double end = Time::unscaledTime() + seconds - 1e-6;
    while (Time::unscaledTime() < end && !quitStatus_) frame(step);
}

void Engine::requestSceneLoad(int index) { requestedScene_ = index; }

bool Engine::loadSceneNow(int index) {
    if (!sceneSource_) {
        Log::error("cannot load scene " + std::to_string(index) + ": no scenes are installed");
        return false;
    }
    if (index < 0 || index >= sceneSource_->sceneCount()) {
        Log::error("cannot load scene " + std::to_string(index) + ": the build list has " +
                   std::to_string(sceneSource_->sceneCount()) + " scenes; staying in the current scene");
        return false;
    }
    std::function<void()> build = sceneSource_->prepare(index);
    if (!build) {
        Log::error("cannot load scene " + std::to_string(index) + " (" + sceneSource_->sceneName(index) +
                   "); staying in the current scene");
        return false;
    }
    world_.destroyScene();
    if (sceneBuildListener_) sceneBuildListener_(index);
    {
        World::Batch batch;
        build();
    }
    currentScene_ = index;
    ++sceneLoads_;
    framesInScene_ = 0;
    return true;
}

// ---- templates

namespace {
std::map<std::string, Resources::Builder, std::less<>>& templates() {
    // Built on first use, so registration during static initialisation works; std::less<> allows
    // lookup by string_view without a temporary string.
    static std::map<std::string, Resources::Builder, std::less<>> t;
    return t;
}
}  // namespace

void Resources::registerTemplate(std::string name, Builder builder) {
    templates()[std::move(name)] = std::move(builder);
}

void Resources::clearTemplates() { templates().clear(); }

bool Resources::hasTemplate(std::string_view name) { return templates().count(name) > 0; }

GameObject* Resources::instantiate(std::string_view name, GameObject* parent) {
    auto it = templates().find(name);
    if (it == templates().end()) {
        Log::error("no template named " + std::string(name));
        return nullptr;
    }
    World::Batch batch;
    return it->second(parent);
}

}  // namespace engine
