#pragma once

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform_hooks.h"

namespace engine::detail {

// One picture being decoded on a worker thread. The game thread waits for it only when it
// needs the pixels.
class PictureJob {
  public:
    explicit PictureJob(std::string path) : path_(std::move(path)) {}
    const std::string& path() const { return path_; }

    // Blocks until the worker has finished; true when the picture decoded, and then `out`
    // takes its pixels (once). False with the decoder's reason.
    bool take(Picture* out, std::string* reason);
    bool finished() const;
    // Nobody will take it: a worker that has not begun skips it.
    void cancel() { cancelled_ = true; }

  private:
    friend class PictureWorkers;
    void run();

    const std::string path_;
    std::atomic<bool> cancelled_{false};
    mutable std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false, ok_ = false;
    Picture picture_;
    std::string reason_;
};

// Starts decoding `path` on one of a few worker threads (fewer than the machine has cores,
// so the game thread keeps one), in the order asked.
std::shared_ptr<PictureJob> decodeOnWorker(const std::string& path);

}  // namespace engine::detail
