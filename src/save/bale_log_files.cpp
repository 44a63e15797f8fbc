/*
 * Saves and loads bales, logs and the standing state of woods trees, one tagged file per kind.
 * Tables name each file together with the LevelController member it serves, so the same few
 * functions handle every kind. Piles store a count and numbered transforms, and loading spawns a
 * new object for each and appends it to the level's list without clearing that list. Trees are not
 * spawned: their records switch existing children of a root on or off. A file that fails is logged
 * and passed to the caller's callback, and the next file is still tried.
 */
#include "save/bale_log_files.h"

#include <charconv>
#include <map>
#include <optional>
#include <string>

#include "level/level_controller.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/transform.h"
#include "save/saved_values.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

// A squared distance, so it is compared without a square root; it amounts to about 0.00001 from
// the origin.
constexpr float kOriginSqrDistance = 9.99999944e-11f;
constexpr float kAboveHomeLot = 1;  // metres above the space a bale or log stored at the origin is put

const PileFile kBaleFiles[] = {
    {"RoundBalesHay.txt", "RoundBalesHay", &LevelController::RoundBalesHay, "bale_count", "bale_",
     "HVXA_Round_Bale_Hay", false},
    {"RoundBalesStraw.txt", "RoundBalesStraw", &LevelController::RoundBalesStraw, "bale_count", "bale_",
     "HVXA_Round_Bale_Straw", false},
    {"SquareBalesHay.txt", "SquareBalesHay", &LevelController::SquareBalesHay, "bale_count", "bale_",
     "HVXA_Square_Bale_Hay", false},
    {"SquareBalesStraw.txt", "SquareBalesStraw", &LevelController::SquareBalesStraw, "bale_count", "bale_",
     "HVXA_Square_Bale_Straw", false},
};
// Logs set the closing flag, keeps_scale, and so get their saved scale back; bales leave it false
// and are loaded at scale one.
const PileFile kLogFiles[] = {
    {"SmallLogs.txt", "SmallLogs", &LevelController::SmallLogs, "log_count", "log_", "HVXA_Small_Log", true},
    {"MediumLogs.txt", "MediumLogs", &LevelController::MediumLogs, "log_count", "log_", "HVXA_Medium_Log", true},
    {"LargeLogs.txt", "LargeLogs", &LevelController::LargeLogs, "log_count", "log_", "HVXA_Large_Log", true},
};

// `root` points to the LevelController member holding the parent of the trees; its children are
// the trees.
struct WoodsFile {
  std::string_view name;
  std::string_view label;
  engine::Ref<engine::Transform> LevelController::*root;
};
const WoodsFile kWoodsFiles[] = {
    {"WoodsOneLogTrees.txt", "WoodsOneLogTrees", &LevelController::WoodsOneLogTreesRoot},
    {"WoodsTwoLogTrees.txt", "WoodsTwoLogTrees", &LevelController::WoodsTwoLogTreesRoot},
};

// Plain decimal without padding, as in "bale_12"; StoredItems() relies on this form.
std::string ItemTag(std::string_view prefix, std::int64_t i) { return std::string(prefix) + std::to_string(i); }

bool SavePile(const LevelController& level, const PileFile& file) {
  TaggedFileWriter writer;
  if (!writer.Open(file.name)) return false;
  // Living objects are gathered first so that the count and the numbering have no gaps: five
  // entries with two gone are saved as count 3 and items 0 to 2.
  std::vector<const engine::Transform*> items;
  for (const auto& ref : level.*file.list) {
    if (const engine::Transform* t = ref.get())
      items.push_back(t);
    else
      engine::log::Warning("{}: an entry whose object no longer exists is not saved", file.label);
  }
  writer.Write(file.count_tag, static_cast<std::int32_t>(items.size()));
  for (std::size_t i = 0; i < items.size(); ++i) {
    const engine::Transform& t = *items[i];
    // The scale is written for every kind, though LoadPile() applies it only where keeps_scale is
    // set.
    writer.Write(ItemTag(file.item_prefix, static_cast<std::int64_t>(i)),
                 SavedTransform{t.local_position(), t.local_rotation(), t.local_scale(), t.object().tag()});
  }
  return writer.Commit();
}

// The indices below `count` that the file holds an item record for, in order. Walking the records
// instead of every index keeps a damaged huge count from running for ever.
std::vector<std::int32_t> StoredItems(const TaggedFileReader& reader, std::string_view prefix, std::int32_t count) {
  // Serves as a sorted set: a tag that occurs twice yields one item, and the order is by number,
  // not by place in the file.
  std::map<std::int32_t, bool> found;
  for (const RecordSpan& rec : reader.Records()) {
    const std::string_view tag = rec.tag;
    if (!tag.starts_with(prefix)) continue;
    const std::string_view digits = tag.substr(prefix.size());
    // "bale_0" passes but "bale_07" does not: it would parse as 7, and the caller would then look
    // for "bale_7".
    if (digits.empty() || (digits.size() > 1 && digits[0] == '0')) continue;  // written without leading zeros
    std::int32_t i = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), i);
    // The whole rest of the tag must be a number, which rules out "bale_count" and "bale_3x" as
    // well as values too large for 32 bits. With a count of 3 the indices 0, 1 and 2 are kept.
    if (ec == std::errc() && end == digits.data() + digits.size() && i >= 0 && i < count) found[i] = true;
  }
  std::vector<std::int32_t> out;
  for (const auto& [i, _] : found) out.push_back(i);
  return out;
}

// False when reading stopped at a failure (the caller logs the file's line).
bool LoadPile(LevelController& level, SaveWorld& world, const PileFile& file) {
  // No file means nothing was saved, which is not a failure.
  if (!TaggedSaveFile::FileExists(file.name)) return true;
  TaggedFileReader reader;
  if (!reader.Open(file.name)) return false;
  std::int32_t count = 0;
  // An absent count leaves 0 and so loads nothing.
  if (ReadSaved(reader, file.count_tag, count) == SavedRead::kBad) return false;
  if (count <= 0) return true;
  for (const std::int32_t i : StoredItems(reader, file.item_prefix, count)) {
    const std::string tag = ItemTag(file.item_prefix, i);
    SavedTransform pose;
    // The tag was seen among the records, so here even an absent result counts as a failure. Items
    // loaded before it stay in the level.
    if (ReadSaved(reader, tag, pose) != SavedRead::kRead) return false;
    engine::SceneObject* o = world.NetworkSpawn(file.template_name);
    if (!o) return false;
    engine::Transform& t = o->transform();
    // False for a NaN position, since comparisons with NaN are false; the check below therefore
    // sets the flag itself.
    bool at_origin = pose.local_position.SqrMagnitude() < kOriginSqrDistance;
    if (!FinitePose(pose)) {
      engine::log::Error("{} {}: its saved place is not a number; it goes to a home lot space", file.label, tag);
      at_origin = true;
    }
    if (at_origin) {
      engine::Transform* space = world.FindHomeLotSpace();
      if (!space) {
        engine::log::Error("{} {}: no home lot space is free", file.label, tag);
        return false;
      }
      // Only the position is set on this path; the saved rotation and scale are not applied.
      t.SetPosition(space->position() + engine::Vector3(0, kAboveHomeLot, 0));
    } else {
      t.SetPositionAndRotation(pose.local_position, pose.local_rotation);
      if (file.keeps_scale) t.SetLocalScale(pose.local_scale);
    }
    if (!file.keeps_scale) t.SetLocalScale(engine::Vector3::One());
    (level.*file.list).emplace_back(&t);
  }
  // Items behind damage were not found: the file did not read whole.
  return !reader.Damage();
}

void Failed(std::string_view verb, std::string_view label, std::string_view file, const FileFailed& failed) {
  engine::log::Error("Error {} {}!", verb, label);
  // The callback may be empty, in which case the failure is only logged.
  if (failed) failed(file);
}

void SavePiles(const LevelController& level, std::span<const PileFile> files, const FileFailed& failed) {
  for (const PileFile& file : files)
    if (!SavePile(level, file)) Failed("Saving", file.label, file.name, failed);
}

void LoadPiles(LevelController& level, SaveWorld& world, std::span<const PileFile> files, const FileFailed& failed) {
  for (const PileFile& file : files)
    if (!LoadPile(level, world, file)) Failed("Loading", file.label, file.name, failed);
}

// A tree is identified by its child index alone, so reordering the children under the root would
// give saved states to other trees. Without a root a file with no tree records is written.
bool SaveTrees(const engine::Transform* root, const WoodsFile& file) {
  TaggedFileWriter writer;
  if (!writer.Open(file.name)) return false;
  if (root)
    for (int i = 0; i < root->child_count(); ++i)
      writer.Write(ItemTag("tree_", i), root->GetChild(i)->object().active_self());
  return writer.Commit();
}

bool LoadTrees(engine::Transform* root, const WoodsFile& file) {
  if (!root || !TaggedSaveFile::FileExists(file.name)) return true;
  TaggedFileReader reader;
  if (!reader.Open(file.name)) return false;
  for (int i = 0; i < root->child_count(); ++i) {
    // Starts from the present state, and the tree is touched only when its record was read; trees
    // without a record stay as they are.
    bool standing = root->GetChild(i)->object().active_self();
    const SavedRead r = ReadSaved(reader, ItemTag("tree_", i), standing);
    // Trees handled before the damaged record keep the state already applied.
    if (r == SavedRead::kBad) return false;
    if (r == SavedRead::kRead) root->GetChild(i)->object().SetActive(standing);
  }
  return true;
}

}  // namespace

// The tables have static storage, so the returned spans stay valid for the whole run.
std::span<const PileFile> BaleFiles() { return kBaleFiles; }
std::span<const PileFile> LogFiles() { return kLogFiles; }

void SaveBales(const LevelController& level, const FileFailed& failed) { SavePiles(level, kBaleFiles, failed); }
void LoadBales(LevelController& level, SaveWorld& world, const FileFailed& failed) {
  LoadPiles(level, world, kBaleFiles, failed);
}
void SaveLogs(const LevelController& level, const FileFailed& failed) { SavePiles(level, kLogFiles, failed); }
void LoadLogs(LevelController& level, SaveWorld& world, const FileFailed& failed) {
  LoadPiles(level, world, kLogFiles, failed);
}

// A root that is gone arrives as null, which SaveTrees() and LoadTrees() both accept.
void SaveWoods(const LevelController& level, const FileFailed& failed) {
  for (const WoodsFile& file : kWoodsFiles)
    if (!SaveTrees((level.*file.root).get(), file)) Failed("Saving", file.label, file.name, failed);
}

void LoadWoods(LevelController& level, const FileFailed& failed) {
  for (const WoodsFile& file : kWoodsFiles)
    if (!LoadTrees((level.*file.root).get(), file)) Failed("Loading", file.label, file.name, failed);
}

}  // namespace game
