#pragma once
// The worker threads of one engine. Each belongs to an owner (a component): the engine signals
// its stop token and joins it when the owner is destroyed, and every worker on shutdown. Finished
// threads are joined once a frame. Start, Stop and the queries are for the main thread; the
// bodies run on their own threads and must not touch the scene.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/core_types.h"

namespace engine {

class WorkerThreads {
 public:
  using Body = std::function<void(std::stop_token)>;

  WorkerThreads() = default;
  ~WorkerThreads();
  WorkerThreads(const WorkerThreads&) = delete;
  WorkerThreads& operator=(const WorkerThreads&) = delete;

  // An exception leaving `body` is logged and ends the worker.
  WorkerId Start(const void* owner, std::string name, Body body);
  // The same for work whose end no frame depends on (the save's disk writes): WaitAll does not
  // wait for it, so a frame never waits for the disk.
  WorkerId StartBackground(const void* owner, std::string name, Body body);
  // Signals the worker and waits for it; an unknown id is ignored.
  void Stop(WorkerId id);
  void StopOwnedBy(const void* owner);
  // Signals every worker first, then joins them all.
  void StopAll();
  // Signals every worker without waiting (their owners' destruction joins them).
  void SignalAll();
  // True until the worker's body has returned.
  bool Running(WorkerId id) const;
  // Joins finished workers.
  void Reap();
  // Waits for every worker but the background ones to end by itself (no stop is signalled) and
  // joins it. For a headless runner that lets each frame's workers finish before the next frame, as
  // a frame of real time would; only where every worker ends on its own (a worker that runs until
  // stopped never would).
  void WaitAll();
  // Workers started and not yet joined.
  std::size_t count() const { return workers_.size(); }

 private:
  struct Worker {
    std::uint64_t id = 0;
    const void* owner = nullptr;
    std::string name;
    bool background = false;
    std::shared_ptr<std::atomic<bool>> finished;
    std::jthread thread;
  };
  WorkerId Launch(const void* owner, std::string name, Body body, bool background);
  void StopWhere(const std::function<bool(const Worker&)>& match);

  std::vector<Worker> workers_;
  std::uint64_t next_id_ = 1;
};

}  // namespace engine
