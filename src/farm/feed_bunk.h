#pragma once
// A bunk of feed mounds that a mixer wagon fills, as the dairy has one and each feedlot pen has
// one: the mounds are the children of a root in child order, each with the ration it holds and
// that ration's quality, and each drawn as high as it is full.
#include <string_view>
#include <vector>

#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace engine {
class Random;
}

namespace game {

class FeedBunk {
 public:
  // A mound within this much of its capacity takes no more.
  static constexpr float kFullMargin = 10;

  std::vector<engine::Ref<engine::Transform>> feed_mounds;
  std::vector<float> feed_mounds_storage;  // ration in each mound; saved
  std::vector<float> feed_mound_quality;   // its quality; saved
  // Scene values: a mound's capacity and its height when full.
  float max_feed_per_mound = 0;
  float feed_mound_max_height = 1;

  // Takes the children of `root` as the mounds, each empty.
  void TakeMounds(engine::Transform* root);
  std::size_t size() const { return feed_mounds_storage.size(); }
  // The mound whose object is named `name`; -1 for none.
  int Find(std::string_view name) const;
  // Puts `amount` of a ration of `quality` on the mound named `name`: refused (false, nothing
  // changed) for no such mound, a mound within kFullMargin of its capacity, or an amount that is
  // not positive. The mound's content is clamped to its capacity and takes the new quality.
  bool Fill(std::string_view name, float quality, int amount);
  // A mound drawn uniformly; -1 when there is none.
  int Draw(engine::Random& random) const;
  float Total() const;
  // Each mound's local height: its storage as a share of the capacity times the full height.
  void ShowLevels();
};

}  // namespace game
