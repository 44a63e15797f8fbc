#pragma once
// Reading one value of a loaded save file with its checks: a record that is there and reads is
// taken, a missing one leaves the caller's value, and a damaged or bad one is logged and leaves it
// too, so one bad record never stops the load of the rest.
#include <cmath>
#include <cstdint>
#include <optional>
#include <string_view>

#include "fields/crop_type.h"
#include "platform/core/log.h"
#include "save/saved_transform.h"
#include "save/tagged_file_reader.h"

namespace game {

enum class SavedRead { kRead, kMissing, kBad };

// The record `tag` into `out` when the file holds it; `out` is unchanged unless kRead. A damaged
// file or value is logged (naming the tag) as kBad.
template <class T>
SavedRead ReadSaved(TaggedFileReader& reader, std::string_view tag, T& out) {
  const TagLookup look = reader.Lookup(tag);
  if (look.state == TagState::kMissing) return SavedRead::kMissing;
  T staged = out;
  if (look.state == TagState::kDamaged || !look.index || !reader.ReadRecord(*look.index, staged)) {
    engine::log::Error("\"{}\": the record cannot be read; the current value is kept", tag);
    return SavedRead::kBad;
  }
  out = std::move(staged);
  return SavedRead::kRead;
}

// Whether position, rotation and scale are all finite numbers and the rotation has a length to
// normalise.
bool FinitePose(const SavedTransform& t);

// The crop of a stored number; none (logged, naming `what`) for a number no crop has.
CropType CropFromSave(std::int32_t value, std::string_view what);

// A stored amount as kept: a value that is not a finite number keeps `current`, a negative one
// becomes 0 and one above `max` (when `max` is given) becomes `max`; each change is logged, naming
// `what`.
float CheckedAmount(float value, float current, std::optional<float> max, std::string_view what);
std::int32_t CheckedAmount(std::int32_t value, std::optional<std::int32_t> max, std::string_view what);
// A finite number, else `current` (logged).
float CheckedFinite(float value, float current, std::string_view what);

}  // namespace game
