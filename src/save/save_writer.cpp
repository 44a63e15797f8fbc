#include "save/save_writer.h"

#include <exception>
#include <set>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/worker_threads.h"
#include "platform/storage/storage.h"
#include "save/buffer_pool.h"

namespace game {
namespace {

// The files of this process handed to a writer and not yet stored, by their absolute paths.
struct PendingFiles {
  std::mutex mutex;
  std::condition_variable stored;
  std::multiset<std::string> paths;
};

PendingFiles& Unstored() {
  static PendingFiles pending;
  return pending;
}

std::string KeyOf(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::path full = std::filesystem::absolute(path, ec);
  return (ec ? path : full).lexically_normal().string();
}

thread_local SaveWriter* current = nullptr;

}  // namespace

void WaitForPendingWrite(const std::filesystem::path& path) {
  PendingFiles& p = Unstored();
  const std::string key = KeyOf(path);
  std::unique_lock lock(p.mutex);
  p.stored.wait(lock, [&] { return p.paths.find(key) == p.paths.end(); });
}

SaveWriter::~SaveWriter() {
  if (current == this) current = nullptr;
  Finish();
}

SaveWriter* SaveWriter::Current() { return current; }

void SaveWriter::Begin(engine::WorkerThreads& workers, const void* owner) {
  Finish();
  workers_ = &workers;
  owner_ = owner;
  started_ = false;
  batch_ = std::make_shared<Batch>();
  batch_->store = store_;
  current = this;
}

void SaveWriter::End() {
  if (current == this) current = nullptr;
  if (!batch_) return;
  {
    std::lock_guard lock(batch_->mutex);
    batch_->closed = true;
    if (!started_) batch_->done = true;  // nothing was handed over
  }
  batch_->changed.notify_all();
}

void SaveWriter::Write(std::filesystem::path path, std::string name, std::vector<std::uint8_t> bytes) {
  if (!batch_) return;
  if (!started_) {
    // Started before anything is marked unstored: when no thread can be had, the exception fails
    // this file's save step and nothing waits for a write that never comes.
    {
      std::lock_guard lock(batch_->mutex);
      batch_->first_handed = std::chrono::steady_clock::now();
    }
    worker_ = workers_->StartBackground(owner_, "save writer", [batch = batch_](std::stop_token) { Run(*batch); });
    started_ = true;
  }
  Job job{std::move(path), {}, std::move(name), std::move(bytes)};
  job.key = KeyOf(job.path);
  {
    PendingFiles& p = Unstored();
    std::lock_guard lock(p.mutex);
    p.paths.insert(job.key);
  }
  {
    std::lock_guard lock(batch_->mutex);
    batch_->queued.push_back(std::move(job));
  }
  batch_->changed.notify_all();
}

bool SaveWriter::StoreAtomically(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  return engine::storage::WriteFileAtomic(path, bytes);
}

namespace {

// A store that throws fails its file; the thread goes on with the next.
bool StoreGuarded(const SaveWriter::Store& store, const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  try {
    return store(path, bytes);
  } catch (const std::exception& e) {
    engine::log::Error("Cannot write {}: {}", path.string(), e.what());
  } catch (...) {
    engine::log::Error("Cannot write {}: unknown failure", path.string());
  }
  return false;
}

}  // namespace

// Stores every job as it comes, until the save is closed and nothing is left. A stop request is
// not heeded: the files handed over are the save, and the old ones stay whole until each is renamed.
void SaveWriter::Run(Batch& batch) {
  PendingFiles& pending = Unstored();
  std::unique_lock lock(batch.mutex);
  while (true) {
    batch.changed.wait(lock, [&] { return !batch.queued.empty() || batch.closed; });
    if (batch.queued.empty()) break;
    Job job = std::move(batch.queued.front());
    batch.queued.pop_front();
    lock.unlock();
    const bool ok = StoreGuarded(batch.store, job.path, job.bytes);
    {
      std::lock_guard done(pending.mutex);
      if (auto it = pending.paths.find(job.key); it != pending.paths.end()) pending.paths.erase(it);
    }
    pending.stored.notify_all();
    lock.lock();
    if (ok) ++batch.result.files_written;
    else batch.result.failed_files.push_back(std::move(job.name));
    batch.written.push_back(std::move(job.bytes));
  }
  batch.result.disk_seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - batch.first_handed).count();
  batch.done = true;
  lock.unlock();
  batch.changed.notify_all();
}

bool SaveWriter::Done() const {
  if (!batch_) return true;
  std::lock_guard lock(batch_->mutex);
  return batch_->done;
}

std::optional<SaveWriteResult> SaveWriter::Finish() {
  if (!batch_) return std::nullopt;
  if (current == this) current = nullptr;  // finished while collecting: what was handed over is the save
  std::shared_ptr<Batch> batch = std::move(batch_);
  batch_.reset();
  {
    std::lock_guard lock(batch->mutex);
    batch->closed = true;
    if (!started_) batch->done = true;
  }
  batch->changed.notify_all();
  std::unique_lock lock(batch->mutex);
  batch->changed.wait(lock, [&] { return batch->done; });
  for (auto& buffer : batch->written) buffer_pool::Give(std::move(buffer));
  SaveWriteResult result = std::move(batch->result);
  lock.unlock();
  // Joined now (it has ended), not at the next frame: saves made between frames start a thread each.
  if (started_ && workers_) workers_->Stop(worker_);
  started_ = false;
  return result;
}

}  // namespace game
