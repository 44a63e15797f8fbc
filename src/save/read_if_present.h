#pragma once
// The way every load step reads a tag: a missing tag keeps the current value, a damaged file or
// value fails the step (the tag may lie behind the damage, so its default is no saved state).
#include <string_view>

#include "save/tagged_file_reader.h"

namespace game {

enum class ReadResult { kMissing, kRead, kFailed };

template <class T>
ReadResult ReadIfPresent(TaggedFileReader& reader, std::string_view tag, T& out) {
  const TagLookup lookup = reader.Lookup(tag);
  if (lookup.state == TagState::kMissing) return ReadResult::kMissing;
  if (lookup.state == TagState::kDamaged || !reader.ReadRecord(*lookup.index, out)) return ReadResult::kFailed;
  return ReadResult::kRead;
}

}  // namespace game
