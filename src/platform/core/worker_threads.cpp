/*
 * Runs bodies on std::jthreads and keeps a record of each in workers_ until a call joins it. Both
 * start calls go through Launch; the stopping calls that join go through StopWhere and differ only
 * in the predicate they pass. Thread and record share an atomic flag, so the main thread can ask
 * about completion without blocking. workers_ and next_id_ have no lock.
 */
#include "platform/core/worker_threads.h"

#include <algorithm>
#include <exception>

#include "platform/core/log.h"

namespace engine {

WorkerThreads::~WorkerThreads() { StopAll(); }

WorkerId WorkerThreads::Start(const void* owner, std::string name, Body body) {
  return Launch(owner, std::move(name), std::move(body), false);
}

WorkerId WorkerThreads::StartBackground(const void* owner, std::string name, Body body) {
  return Launch(owner, std::move(name), std::move(body), true);
}

WorkerId WorkerThreads::Launch(const void* owner, std::string name, Body body, bool background) {
  if (!body) {
    log::Error("Worker \"{}\" not started: it has no body", name);
    return {};
  }
  Worker w;
  w.id = next_id_++;
  w.owner = owner;
  w.name = std::move(name);
  w.background = background;
  // Shared between record and thread, so the flag stays put while the record moves from vector to
  // vector.
  w.finished = std::make_shared<std::atomic<bool>>(false);
  w.thread = std::jthread([body = std::move(body), finished = w.finished, name = w.name](std::stop_token stop) {
    // An exception leaving a thread's function would call std::terminate. Catching it here also
    // lets the flag below be set after a failure.
    try {
      body(stop);
    } catch (const std::exception& e) {
      log::Error("Worker \"{}\" ended by an exception: {}", name, e.what());
    } catch (...) {
      log::Error("Worker \"{}\" ended by an exception", name);
    }
    finished->store(true, std::memory_order_release);
  });
  WorkerId id{w.id};
  workers_.push_back(std::move(w));
  return id;
}

void WorkerThreads::StopWhere(const std::function<bool(const Worker&)>& match) {
  // Signal all first so that they wind down together, then join.
  std::vector<Worker> stopping;
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (match(*it)) {
      it->thread.request_stop();
      // The record leaves workers_ before its join, so count() and Running() no longer see it.
      stopping.push_back(std::move(*it));
      it = workers_.erase(it);
    } else {
      ++it;
    }
  }
  for (Worker& w : stopping)
    if (w.thread.joinable()) w.thread.join();
}

void WorkerThreads::Stop(WorkerId id) {
  StopWhere([&](const Worker& w) { return w.id == id.id; });
}

void WorkerThreads::StopOwnedBy(const void* owner) {
  StopWhere([&](const Worker& w) { return w.owner == owner; });
}

void WorkerThreads::StopAll() {
  StopWhere([](const Worker&) { return true; });
}

void WorkerThreads::SignalAll() {
  for (Worker& w : workers_) w.thread.request_stop();
}

bool WorkerThreads::Running(WorkerId id) const {
  auto it = std::find_if(workers_.begin(), workers_.end(), [&](const Worker& w) { return w.id == id.id; });
  // An id that was already joined counts as not running. The acquire pairs with the release store
  // at the end of the thread.
  return it != workers_.end() && !it->finished->load(std::memory_order_acquire);
}

void WorkerThreads::WaitAll() {
  std::vector<Worker> waiting;
  for (auto it = workers_.begin(); it != workers_.end();) {
    if (it->background) {
      ++it;
      continue;
    }
    waiting.push_back(std::move(*it));
    it = workers_.erase(it);
  }
  for (Worker& w : waiting)
    if (w.thread.joinable()) w.thread.join();
}

void WorkerThreads::Reap() {
  // Only threads past their body match, so the joins hardly wait.
  StopWhere([](const Worker& w) { return w.finished->load(std::memory_order_acquire); });
}

}  // namespace engine
