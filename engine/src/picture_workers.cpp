#include "picture_workers.h"

#include <algorithm>
#include <deque>
#include <thread>
#include <vector>

#include "thread_support.h"

namespace engine::detail {

bool PictureJob::take(Picture* out, std::string* reason) {
    std::unique_lock<std::mutex> lock(mutex_);
    done_.wait(lock, [this] { return finished_; });
    if (!ok_) {
        *reason = reason_;
        return false;
    }
    *out = std::move(picture_);
    return true;
}

bool PictureJob::finished() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return finished_;
}

void PictureJob::run() {
    Picture picture;
    std::string reason;
    bool ok = false;
    if (cancelled_) {
        reason = "no longer needed";
    } else if (PictureDecoder* decoder = pictureDecoder()) {
        ok = decoder->decode(path_, &picture, &reason);
    } else {
        reason = "no picture decoder is installed";
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
        ok_ = ok;
        picture_ = std::move(picture);
        reason_ = std::move(reason);
    }
    done_.notify_all();
}

class PictureWorkers {
  public:
    static PictureWorkers& instance() {
        // Destroyed at exit, which lets the running decodes finish and joins the threads.
        static PictureWorkers workers;
        return workers;
    }

    void add(std::shared_ptr<PictureJob> job) {
#if ENGINE_NO_THREADS
        // No worker to hand it to: it is decoded now, before the caller goes on.
        job->run();
        return;
#endif
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (threads_.empty()) start();
            queue_.push_back(std::move(job));
        }
        wake_.notify_one();
    }

    ~PictureWorkers() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
        // Whatever was never begun is finished as not decoded, so no one waits forever.
        for (const auto& job : queue_) {
            job->cancel();
            job->run();
        }
    }

  private:
    PictureWorkers() = default;

    // Caller holds the lock.
    void start() {
        const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
        // A picture or two at a time is what a screen change needs; more threads than that
        // would only compete with the game thread.
        constexpr unsigned kMostWorkers = 4;
        const unsigned count = std::clamp(cores - 1, 1u, kMostWorkers);
        for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { work(); });
    }

    void work() {
        for (;;) {
            std::shared_ptr<PictureJob> job;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
                if (stopping_) break;
                job = std::move(queue_.front());
                queue_.pop_front();
            }
            job->run();
        }
        if (PictureDecoder* decoder = pictureDecoder()) decoder->threadEnding();
    }

    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::shared_ptr<PictureJob>> queue_;
    std::vector<std::thread> threads_;
    bool stopping_ = false;
};

std::shared_ptr<PictureJob> decodeOnWorker(const std::string& path) {
    auto job = std::make_shared<PictureJob>(path);
    PictureWorkers::instance().add(job);
    return job;
}

}  // namespace engine::detail
