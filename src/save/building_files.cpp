/*
 * Stores the farm buildings' state in tagged files and puts it back into buildings the scene
 * already holds. One template per building names its values once; run with Saver it writes them,
 * run with Loader it reads them back, so both directions share the same tags. SaveBuilding and
 * LoadBuilding put the file handling, the bought flag and the animals around that walk, while the
 * grain platform has neither flag nor animals and opens its file itself. A load changes the live
 * building as it goes, so one that returns false may already have restored part of the file.
 */
#include "save/building_files.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/grain_platform.h"
#include "farm/hog_barn_controller.h"
#include "level/level_controller.h"
#include "platform/core/log.h"
#include "save/animal_records.h"
#include "save/saved_values.h"
#include "save/tagged_save_file.h"

namespace game {
namespace {

constexpr char kPurchased[] = "is_purchased";
constexpr char kAnimalIds[] = "animal_idsList";

// Each building's own values are walked once by a function template over one of these two: the
// save writes them, the load reads them back with its checks. Doubles are stored as floats.
struct Saver {
  TaggedFileWriter& writer;
  void Amount(std::string_view tag, float v) { writer.Write(tag, v); }
  void Amount(std::string_view tag, std::int32_t v) { writer.Write(tag, v); }
  // The narrowing loses digits beyond a float's precision: 16777217.0 is stored as 16777216.
  void Amount(std::string_view tag, double v) { writer.Write(tag, static_cast<float>(v)); }
  void Mounds(std::string_view tag, const std::vector<float>& v) { writer.Write(tag, std::span<const float>(v)); }
};

// Amount starts `stored` from the present value and assigns only after a good read, so without a
// usable record the scene's value stands. The parameters are non-const references, so an amount
// field must be exactly a float, a std::int32_t or a double; another type does not compile here.
struct Loader {
  TaggedFileReader& reader;
  void Amount(std::string_view tag, float& v) {
    float stored = v;
    if (ReadSaved(reader, tag, stored) == SavedRead::kRead) v = CheckedAmount(stored, v, std::nullopt, tag);
  }
  void Amount(std::string_view tag, std::int32_t& v) {
    std::int32_t stored = v;
    // No fallback value is passed, unlike for the floats: an integer cannot be "not a number".
    if (ReadSaved(reader, tag, stored) == SavedRead::kRead) v = CheckedAmount(stored, std::nullopt, tag);
  }
  // Stored as a float: the value read back is that float, widened.
  void Amount(std::string_view tag, double& v) {
    float stored = static_cast<float>(v);
    // Assigning only on a good read also spares the double: with no record it keeps its full
    // precision instead of being rounded through the float.
    if (ReadSaved(reader, tag, stored) == SavedRead::kRead)
      v = CheckedAmount(stored, static_cast<float>(v), std::nullopt, tag);
  }
  // Taken only when the scene has as many mounds as were saved.
  void Mounds(std::string_view tag, std::vector<float>& v) {
    std::vector<float> stored;
    // The list is taken whole or not at all. With 12 mounds stored and 10 in the scene nothing is
    // copied, and the vector keeps the length the scene gave it.
    if (ReadSaved(reader, tag, stored) != SavedRead::kRead || stored.size() != v.size()) return;
    // Each mound is checked by itself under a name with its index, such as
    // "feed_mounds_storage1[3]", so one bad mound does not cost the others their values.
    for (std::size_t i = 0; i < stored.size(); ++i)
      v[i] = CheckedAmount(stored[i], v[i], std::nullopt, std::string(tag) + "[" + std::to_string(i) + "]");
  }
};

// P is deduced as const when saving and as non-const when loading, which lets one body serve both.
// The tag strings are the file format: after renaming one, values in files already stored are no
// longer found and the scene's stay.
template <class IO, class P>
void GrainPlatformValues(IO& io, P& p) {
  io.Amount("storage_corn", p.storage_corn);
  io.Amount("storage_soybeans", p.storage_soybeans);
  io.Amount("storage_wheat", p.storage_wheat);
  io.Amount("storage_barley", p.storage_barley);
  io.Amount("moisture_corn", p.moisture_corn);
  io.Amount("moisture_soybeans", p.moisture_soybeans);
  io.Amount("moisture_wheat", p.moisture_wheat);
  io.Amount("moisture_barley", p.moisture_barley);
}

// The feedlot's tags count bunks and piles from 1 while the arrays count from 0, so bunks[1]
// belongs to "feed_mounds_storage2".
template <class IO, class F>
void FeedlotValues(IO& io, F& f) {
  io.Mounds("feed_mounds_storage1", f.bunks[0].feed_mounds_storage);
  io.Mounds("feed_mounds_storage2", f.bunks[1].feed_mounds_storage);
  io.Mounds("feed_mound_quality1", f.bunks[0].feed_mound_quality);
  io.Mounds("feed_mound_quality2", f.bunks[1].feed_mound_quality);
  io.Amount("manure_level", f.manure_level);
  io.Amount("manure_bunk_pile1_lvl", f.manure_bunk_pile_lvl[0]);
  io.Amount("manure_bunk_pile2_lvl", f.manure_bunk_pile_lvl[1]);
  io.Amount("storage_feedbins", f.storage_feedbins);
}

template <class IO, class D>
void DairyValues(IO& io, D& d) {
  io.Mounds("feed_mounds_storage", d.bunk.feed_mounds_storage);
  io.Mounds("feed_mound_quality", d.bunk.feed_mound_quality);
  io.Amount("storage_feedbins", d.storage_feedbins);
  io.Amount("storage_silage", d.storage_silage);
  io.Amount("milk_storage", d.milk_storage);
  io.Amount("manure_bunk_pile_lvl", d.manure_bunk_pile_lvl);
}

// These tags count from 0 like the array. "manure_level" is also a feedlot tag, which does not
// clash because each building has its own file.
template <class IO, class H>
void HogBarnValues(IO& io, H& h) {
  io.Amount("feed_level_barn0", h.feed_level_barn[0]);
  io.Amount("feed_level_barn1", h.feed_level_barn[1]);
  io.Amount("manure_level", h.manure_level);
}

template <class IO, class B>
void PastureValues(IO& io, B& b) {
  io.Amount("feed_level_feeder0", b.feed_level_feeder[0]);
  io.Amount("feed_level_feeder1", b.feed_level_feeder[1]);
  io.Amount("feed_level_feeder2", b.feed_level_feeder[2]);
}

// Opens, writes the bought flag (when given), the animals and the building's values, and commits.
template <class Building, class Values>
bool SaveBuilding(std::string_view file, std::optional<bool> purchased, std::span<const Animal> animals,
                  const Building& building, Values values) {
  TaggedFileWriter writer;
  if (!writer.Open(file)) return false;
  // With std::nullopt no flag record is written at all, which differs from writing false.
  if (purchased) writer.Write(kPurchased, *purchased);
  // The prefix before the animals' tags is empty, and LoadBuilding must pass the same one to
  // ReadAnimal to find them again.
  WriteAnimals(writer, kAnimalIds, "", animals);
  Saver saver{writer};
  values(saver, building);
  return writer.Commit();
}

// Opens the file (false when it cannot be read), restores the bought flag into `purchased` when
// given, hands each readable animal to `add`, then reads the building's values.
template <class Building, class Add, class Values>
bool LoadBuilding(std::string_view file, std::string_view missing_line, bool* purchased, Building& building,
                  Add add, Values values) {
  // An absent file counts as success: the flag, the animals and the values stay as the scene has
  // them.
  if (!TaggedSaveFile::FileExists(file)) {
    engine::log::Info("{}", missing_line);
    return true;
  }
  TaggedFileReader reader;
  if (!reader.Open(file)) return false;
  if (purchased) ReadSaved(reader, kPurchased, *purchased);
  std::vector<std::string> ids;
  // A missing list still goes on to the building's values. A damaged list ends the load here, when
  // the flag has been restored but the values have not.
  switch (ReadSaved(reader, kAnimalIds, ids)) {
    case SavedRead::kMissing: engine::log::Info("No Animal IDs List!"); break;
    case SavedRead::kBad: return false;
    case SavedRead::kRead:
      // An id whose animal cannot be read is passed over and the remaining ids are still tried.
      for (const std::string& id : ids)
        if (std::optional<Animal> a = ReadAnimal(reader, "", id)) add(std::move(*a));
      break;
  }
  Loader loader{reader};
  values(loader, building);
  // Damage makes the result false even though the records that could be read have been applied;
  // nothing is rolled back.
  return !reader.Damage();
}

// A pen number that the building has none of is pen 0 (logged).
Animal InPen(Animal a, std::int32_t pens) {
  // Valid pens run from 0 to pens - 1. With pens = 2, the numbers -1 and 2 both become 0, so the
  // animal is kept rather than dropped.
  if (a.barn_number < 0 || a.barn_number >= pens) {
    engine::log::Error("{}_barn_number: pen {} does not exist; pen 0 is taken", a.animal_id, a.barn_number);
    a.barn_number = 0;
  }
  return a;
}

}  // namespace

bool SaveGrainPlatform(const LevelController& level) {
  const GrainPlatform* p = level.grain_platform.get();
  if (!p) return true;
  TaggedFileWriter writer;
  if (!writer.Open("grain_platform.txt")) return false;
  Saver saver{writer};
  GrainPlatformValues(saver, *p);
  return writer.Commit();
}

bool LoadGrainPlatform(LevelController& level) {
  GrainPlatform* p = level.grain_platform.get();
  if (!p) return true;
  if (!TaggedSaveFile::FileExists("grain_platform.txt")) {
    engine::log::Info("No Grain Platform");
    return true;
  }
  TaggedFileReader reader;
  if (!reader.Open("grain_platform.txt")) return false;
  Loader loader{reader};
  GrainPlatformValues(loader, *p);
  return !reader.Damage();
}

bool SaveFeedLot(const LevelController& level) {
  const FeedLotController* f = level.FLC.get();
  // The short circuit matters: `*f` and the members in the arguments are evaluated only when the
  // building exists.
  return !f || SaveBuilding("feedlot.txt", f->sale.is_purchased, f->feedlot_cows, *f,
                            [](Saver& io, const FeedLotController& b) { FeedlotValues(io, b); });
}

bool LoadFeedlot(LevelController& level) {
  FeedLotController* f = level.FLC.get();
  if (!f) return true;
  const bool ok = LoadBuilding(
      "feedlot.txt", "No Feedlot", &f->sale.is_purchased, *f,
      [f](Animal a) { f->AddAnimal(InPen(std::move(a), FeedLotController::kPens)); },
      [](Loader& io, FeedLotController& b) { FeedlotValues(io, b); });
  // Runs after a failed load too, since the bought flag may have been restored before the failure.
  f->sale.ShowSign();
  return ok;
}

bool SaveDairyFarm(const LevelController& level) {
  const DairyFarmController* d = level.DFC.get();
  return !d || SaveBuilding("dairyfarm.txt", d->sale.is_purchased, d->dairy_cows, *d,
                            [](Saver& io, const DairyFarmController& b) { DairyValues(io, b); });
}

bool LoadDairyFarm(LevelController& level) {
  DairyFarmController* d = level.DFC.get();
  if (!d) return true;
  // The dairy's animals are added without InPen, so their stored barn_number is not checked here.
  const bool ok = LoadBuilding(
      "dairyfarm.txt", "No Dairy Farm", &d->sale.is_purchased, *d, [d](Animal a) { d->AddAnimal(std::move(a)); },
      [](Loader& io, DairyFarmController& b) { DairyValues(io, b); });
  d->sale.ShowSign();
  return ok;
}

bool SaveHogBarns(const LevelController& level) {
  const HogBarnController* h = level.HBC.get();
  return !h || SaveBuilding("hogbarns.txt", h->is_purchased, h->hogs, *h,
                            [](Saver& io, const HogBarnController& b) { HogBarnValues(io, b); });
}

bool LoadHogBarns(LevelController& level) {
  HogBarnController* h = level.HBC.get();
  if (!h) return true;
  const bool ok = LoadBuilding(
      "hogbarns.txt", "No Hog Barns", &h->is_purchased, *h,
      [h](Animal a) { h->hogs.push_back(InPen(std::move(a), HogBarnController::kBarns)); },
      [](Loader& io, HogBarnController& b) { HogBarnValues(io, b); });
  // The sign is only ever switched off. For barns not bought it stays as the scene has it, and a
  // sign that is gone is passed over.
  if (h->is_purchased)
    if (engine::Transform* sign = h->purchase_transform.get()) sign->object().SetActive(false);
  return ok;
}

bool SavePastures(const LevelController& level) {
  const BarnController* b = level.BC.get();
  // The pastures have no bought flag: std::nullopt here goes with the nullptr that LoadPastures
  // passes.
  return !b || SaveBuilding("pastures.txt", std::nullopt, b->cows, *b,
                            [](Saver& io, const BarnController& c) { PastureValues(io, c); });
}

bool LoadPastures(LevelController& level) {
  BarnController* b = level.BC.get();
  if (!b) return true;
  return LoadBuilding(
      "pastures.txt", "No Pastures", nullptr, *b,
      [b](Animal a) { b->AddAnimal(InPen(std::move(a), BarnController::kPastures)); },
      [](Loader& io, BarnController& c) { PastureValues(io, c); });
}

}  // namespace game
