#include "engine/audio/ClipPreparer.h"

#include <algorithm>
#include <system_error>

namespace engine {

ClipPreparer::~ClipPreparer() {
    {
        std::lock_guard lock(mutex_);
        quit_ = true;
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void ClipPreparer::request(std::shared_ptr<const AudioClip> clip) {
    if (!clip || clip->ready()) return;
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    clip->prepare();  // a build without threads: made at once
    return;
#endif
    {
        std::lock_guard lock(mutex_);
        if (std::find(queue_.begin(), queue_.end(), clip) != queue_.end()) return;
        if (!worker_.joinable()) {
            try {
                worker_ = std::thread([this] { run(); });
            } catch (const std::system_error&) {
                // No thread to be had: the sound is made here, late rather than never.
                clip->prepare();
                return;
            }
        }
        queue_.push_back(std::move(clip));
    }
    wake_.notify_one();
}

void ClipPreparer::finish() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return queue_.empty() && !busy_; });
}

void ClipPreparer::run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return quit_ || !queue_.empty(); });
        if (quit_) break;
        std::shared_ptr<const AudioClip> clip = std::move(queue_.front());
        queue_.pop_front();
        busy_ = true;
        lock.unlock();
        clip->prepare();  // thread-safe; a clip the main thread makes meanwhile is made once
        clip.reset();
        lock.lock();
        busy_ = false;
        if (queue_.empty()) idle_.notify_all();
    }
    busy_ = false;
    idle_.notify_all();
}

}  // namespace engine
