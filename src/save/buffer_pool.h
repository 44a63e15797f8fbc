#pragma once
// Large byte buffers kept for the next save or load on the same thread. A field file is close to a
// megabyte: fresh buffers of that size cost a first-touch page fault per 4 KB at every commit and
// read, most of a save's time.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace game::buffer_pool {

// A reader and a commit's encoded records and old file are alive at once, and every file of a save
// until its background writer has stored it (16 field files among them).
inline constexpr std::size_t kKept = 32;
inline constexpr std::size_t kLargestKept = std::size_t{64} << 20;

template <class Buffer>
std::vector<Buffer>& Pool() {
  thread_local std::vector<Buffer> pool;
  return pool;
}

// A buffer with the capacity it was given back with; its size and bytes are left over (callers
// clear or overwrite them), so reading a file of the same size into it touches nothing new.
template <class Buffer>
Buffer Take() {
  auto& pool = Pool<Buffer>();
  if (pool.empty()) return {};
  // The largest, so that one big file does not make every later buffer grow again.
  auto it = std::max_element(pool.begin(), pool.end(),
                             [](const Buffer& a, const Buffer& b) { return a.capacity() < b.capacity(); });
  Buffer buffer = std::move(*it);
  pool.erase(it);
  return buffer;
}

// Keeps `buffer` for the next Take: a few, none larger than a save file can sensibly be.
template <class Buffer>
void Give(Buffer buffer) {
  if (buffer.capacity() == 0 || buffer.capacity() > kLargestKept) return;
  auto& pool = Pool<Buffer>();
  if (pool.size() < kKept) {
    pool.push_back(std::move(buffer));
    return;
  }
  auto smallest = std::min_element(pool.begin(), pool.end(),
                                   [](const Buffer& a, const Buffer& b) { return a.capacity() < b.capacity(); });
  if (smallest->capacity() < buffer.capacity()) *smallest = std::move(buffer);
}

}  // namespace game::buffer_pool
