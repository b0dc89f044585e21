#pragma once

namespace engine {

/// The one owner of the engine's class-wide values: the clock, the random stream, the log's
/// console and capture, object templates, the preference store, input, quality, the on-screen
/// controller's mode, the vehicle package's readers and sound factory, the published UI draw
/// list, pending labels, text scale and the active string table, audio clips and listener volume, the outside
/// services and their stand-ins (adverts, analytics, review, reachability, web links, the wall clock).
/// reset() puts every one back as a fresh process has it. Test programs call it before every
/// test, so no test sees what an earlier one left; never while an Engine runs.
class ClassWideState {
public:
    static void reset();
};

}  // namespace engine
