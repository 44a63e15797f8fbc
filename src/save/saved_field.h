#pragma once
// A component's saved values as one table of (tag suffix, member) entries that the save and the
// load of its file both walk, so the two never drift apart. Amounts carry the checks of a load:
// a stored amount that is negative, above its cap or not a number is logged and mended.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "fields/crop_type.h"
#include "save/saved_values.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"

namespace game {

// An int member stored as an enumeration value of CropType (the implements keep their crop as int).
template <class Owner>
struct CropInt {
  std::int32_t Owner::*member;
};

template <class Owner>
struct SavedField {
  std::string_view suffix;
  std::variant<std::int32_t Owner::*, float Owner::*, bool Owner::*, CropType Owner::*, CropInt<Owner>> member;
  // An amount is never below 0; its cap is another member (a capacity; 0 there means none) or a
  // fixed number. Plain values are only checked to be numbers.
  bool amount = false;
  std::variant<std::monostate, std::int32_t Owner::*, float Owner::*, float> cap = {};
};

// GCC 12 inlines every alternative of the member variant and then reports reads through member
// pointers that no table holds as reads of uninitialised bytes of a small owner.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
template <class Owner>
void WriteFields(TaggedFileWriter& writer, std::string_view prefix, std::span<const SavedField<Owner>> fields,
                 const Owner& owner) {
  for (const SavedField<Owner>& f : fields) {
    const std::string tag = std::string(prefix) + std::string(f.suffix);
    std::visit(
        [&](auto m) {
          if constexpr (std::is_same_v<decltype(m), CropInt<Owner>>)
            writer.WriteEnum(tag, owner.*(m.member));
          else
            writer.Write(tag, owner.*m);
        },
        f.member);
  }
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace detail {

template <class Owner>
std::optional<float> CapOf(const SavedField<Owner>& f, const Owner& owner) {
  if (const auto* m = std::get_if<std::int32_t Owner::*>(&f.cap))
    return owner.**m > 0 ? std::optional<float>(static_cast<float>(owner.**m)) : std::nullopt;
  if (const auto* m = std::get_if<float Owner::*>(&f.cap))
    return owner.**m > 0 ? std::optional<float>(owner.**m) : std::nullopt;
  if (const auto* v = std::get_if<float>(&f.cap)) return *v;
  return std::nullopt;
}

}  // namespace detail

// Each present record into its member, checked; a missing or unreadable one keeps the member.
template <class Owner>
void ReadFields(TaggedFileReader& reader, std::string_view prefix, std::span<const SavedField<Owner>> fields,
                Owner& owner) {
  for (const SavedField<Owner>& f : fields) {
    const std::string tag = std::string(prefix) + std::string(f.suffix);
    const std::optional<float> cap = f.amount ? detail::CapOf(f, owner) : std::nullopt;
    std::visit(
        [&](auto m) {
          using M = decltype(m);
          if constexpr (std::is_same_v<M, CropInt<Owner>>) {
            CropType crop = static_cast<CropType>(owner.*(m.member));
            if (ReadSaved(reader, tag, crop) == SavedRead::kRead)
              owner.*(m.member) = static_cast<std::int32_t>(CropFromSave(static_cast<std::int32_t>(crop), tag));
          } else if constexpr (std::is_same_v<M, CropType Owner::*>) {
            CropType crop = owner.*m;
            if (ReadSaved(reader, tag, crop) == SavedRead::kRead)
              owner.*m = CropFromSave(static_cast<std::int32_t>(crop), tag);
          } else if constexpr (std::is_same_v<M, float Owner::*>) {
            float v = owner.*m;
            if (ReadSaved(reader, tag, v) != SavedRead::kRead) return;
            owner.*m = f.amount ? CheckedAmount(v, owner.*m, cap, tag) : CheckedFinite(v, owner.*m, tag);
          } else if constexpr (std::is_same_v<M, std::int32_t Owner::*>) {
            std::int32_t v = owner.*m;
            if (ReadSaved(reader, tag, v) != SavedRead::kRead) return;
            const auto int_cap = cap ? std::optional<std::int32_t>(static_cast<std::int32_t>(*cap)) : std::nullopt;
            owner.*m = f.amount ? CheckedAmount(v, int_cap, tag) : v;
          } else {
            ReadSaved(reader, tag, owner.*m);
          }
        },
        f.member);
  }
}

}  // namespace game
