#pragma once

#include <functional>

namespace engine {

/// Drives the game's frames. Natively a plain loop; in a browser the page's animation frame
/// calls the step (the browser must get control back between frames, so nothing may block).
class MainLoop {
public:
    /// One frame; returns false when the run is over.
    using Step = std::function<bool()>;
    /// Runs once after the last step.
    using Done = std::function<void()>;

    /// Natively: calls `step` until it returns false, then `done`, and returns after both. In a
    /// browser: returns at once; the page calls `step` once per animation frame and `done`
    /// after the last, so whatever they use must outlive this call (hold it in the functions).
    static void run(Step step, Done done);

    /// True while the browser still has frames of run() to call (always false natively, where
    /// run() returns after them): the program's end then comes from `done`, not from main.
    [[nodiscard]] static bool framesPending();

    /// Tells the page that the run has ended with exit status `status` (a browser keeps the
    /// page open; the page's Module.onGameEnded hears it). Nothing natively.
    static void ended(int status);
};

}  // namespace engine
