#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "engine/audio/AudioClip.h"

namespace engine {

/// Makes the samples of lazy clips on a worker thread of its own, one clip after another in the
/// order they were asked for, so that a sound that takes milliseconds to make never holds up a
/// frame. The thread starts with the first request and ends with the preparer (which waits for
/// the clip in hand, never for the rest of the queue). Where no thread can be started (a build
/// without threads), a clip is made at once when asked for.
class ClipPreparer {
public:
    ClipPreparer() = default;
    ~ClipPreparer();
    ClipPreparer(const ClipPreparer&) = delete;
    ClipPreparer& operator=(const ClipPreparer&) = delete;

    /// Queues `clip` to be made; nothing if it is ready or already queued (main thread).
    void request(std::shared_ptr<const AudioClip> clip);
    /// Blocks until every clip asked for so far is made (tests, benchmarks).
    void finish();

private:
    void run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::shared_ptr<const AudioClip>> queue_;
    bool busy_ = false;
    bool quit_ = false;
    std::thread worker_;
};

}  // namespace engine
