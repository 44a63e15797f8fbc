/*
 * Holds the feed of a row of mounds in two lists that run parallel to the mound transforms, so one
 * index serves all three. TakeMounds sizes them, Fill adds feed by mound name, and ShowLevels
 * turns the stored amounts into heights.
 */
#include "farm/feed_bunk.h"

#include <algorithm>

#include "platform/random/random.h"

namespace game {

void FeedBunk::TakeMounds(engine::Transform* root) {
  feed_mounds.clear();
  if (root)
    for (engine::Transform* child : root->children()) feed_mounds.emplace_back(child);
  feed_mounds_storage.assign(feed_mounds.size(), 0);
  feed_mound_quality.assign(feed_mounds.size(), 0);
}

int FeedBunk::Find(std::string_view name) const {
  for (std::size_t i = 0; i < feed_mounds.size() && i < size(); ++i)
    if (const engine::Transform* mound = feed_mounds[i].get(); mound && mound->name() == name)
      return static_cast<int>(i);
  return -1;
}

bool FeedBunk::Fill(std::string_view name, float quality, int amount) {
  const int m = Find(name);
  if (m < 0 || amount <= 0) return false;
  float& storage = feed_mounds_storage[static_cast<std::size_t>(m)];
  // With a capacity of 1000, a mound at 989 still accepts feed and one at 990 refuses it. Adding
  // 50 to the 989 stops at 1000, and the surplus 39 is dropped although the call returns true.
  if (storage >= max_feed_per_mound - kFullMargin) return false;
  storage = std::clamp(storage + static_cast<float>(amount), 0.0f, std::max(max_feed_per_mound, 0.0f));
  feed_mound_quality[static_cast<std::size_t>(m)] = quality;
  return true;
}

int FeedBunk::Draw(engine::Random& random) const {
  return size() == 0 ? -1 : random.Range(0, static_cast<int>(size()));
}

float FeedBunk::Total() const {
  float total = 0;
  for (float s : feed_mounds_storage) total += s;
  return total;
}

void FeedBunk::ShowLevels() {
  // Guards the division below. For example, 250 of 1000 with a full height of 2 puts the mound at
  // 0.5.
  if (!(max_feed_per_mound > 0)) return;
  for (std::size_t i = 0; i < feed_mounds.size() && i < size(); ++i)
    if (engine::Transform* mound = feed_mounds[i].get()) {
      engine::Vector3 p = mound->local_position();
      p.y = feed_mounds_storage[i] / max_feed_per_mound * feed_mound_max_height;
      mound->SetLocalPosition(p);
    }
}

}  // namespace game
