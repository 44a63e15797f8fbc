/*
 * Saves the level's vehicles and implements to one tagged file each, and on load spawns them anew
 * from their template paths. A file holds a list of UIDs, and a piece's records carry its UID as
 * tag prefix. EquipmentFile describes what differs between the two files, so CommitOrRecover,
 * Listed and LoadEquipment serve both, while the field tables are shared by saving and loading.
 * Loading a vehicle only notes the UID of its implement; RestoreHitches makes the connections and
 * therefore has to run after both LoadVehicles and LoadImplements.
 */
#include "save/equipment_files.h"

#include <optional>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "farm/animal.h"
#include "level/level_controller.h"
#include "level/template_kind.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "platform/core/template_registry.h"
#include "platform/net/network_scene.h"
#include "save/animal_records.h"
#include "save/saved_field.h"
#include "save/saved_values.h"
#include "save/tagged_save_file.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"

namespace game {
namespace {

constexpr char kVehiclesFile[] = "vehicles.txt";
constexpr char kImplementsFile[] = "implements.txt";
constexpr char kVehiclesCorruptedFile[] = "vehicles_corrupted.txt";
constexpr char kImplementsCorruptedFile[] = "implements_corrupted.txt";
constexpr char kUidsList[] = "uidsList";
// A path shorter than this is no template path (an unset one); the id is skipped silently.
constexpr std::size_t kShortestPath = 3;
// A stored position this close to the origin was never placed: the piece goes to a home lot space.
constexpr float kOriginSqrDistance = 1e-10f;

// Carries the options between EquipmentOptions and the field table. The defaults are what gets
// written for a vehicle that has no EquipmentOptions.
struct VehicleOptions {
  std::int32_t color = 0, wheels = 0;
  bool loader = false, fuel_truck = false, tracks = false;
};
struct ImplementOptions {
  std::int32_t color = 0;
  bool seedfert = false, tracks = false;
};

// The tag of a value is the piece's UID followed by this suffix. An upper bound is either a number
// or a member of the same object, such as max_storage, so it follows the piece that was spawned.
// WriteVehicle and LoadVehicleValues both walk this table, so an entry added here is saved and
// loaded.
const SavedField<VehicleController> kVehicleValues[] = {
    {"_CROP_TYPE", &VehicleController::crop_type},
    {"_STORAGE", &VehicleController::storage, true, &VehicleController::max_storage},
    {"_MOISTURE_LEVEL", &VehicleController::moisture_level, true},
    {"_FUEL_LEVEL", &VehicleController::fuel_level, true, &VehicleController::max_fuel_level},
    {"_DIRT_LEVEL", &VehicleController::dirt_level, true, 1.0f},
    {"_AGE", &VehicleController::age, true},
};
const SavedField<VehicleOptions> kVehicleOptions[] = {
    {"_COLOR", &VehicleOptions::color},         {"_WHEELS", &VehicleOptions::wheels},
    {"_LOADER", &VehicleOptions::loader},       {"_FUEL_TRUCK", &VehicleOptions::fuel_truck},
    {"_TRACKS", &VehicleOptions::tracks},
};
// The crop type goes through CropInt here, while the vehicles' table names its member directly.
const SavedField<ImplementController> kImplementValues[] = {
    {"_CROP_TYPE", CropInt<ImplementController>{&ImplementController::crop_type}},
    {"_STORAGE", &ImplementController::storage, true, &ImplementController::max_storage},
    {"_MOISTURE_LEVEL", &ImplementController::moisture_level, true},
    {"_AGE", &ImplementController::age, true},
    {"_DIRT_LEVEL", &ImplementController::dirt_level_, true, 1.0f},
};
const SavedField<ImplementOptions> kImplementOptions[] = {
    {"_COLOR", &ImplementOptions::color},
    {"_SEED_FERT", &ImplementOptions::seedfert},
    {"_TRACKS", &ImplementOptions::tracks},
};
const SavedField<ImplementController> kImplementState[] = {
    {"_extension_status", &ImplementController::extension_status},
};
// A mixer's shares of hay, straw, silage and feed, each 0 to 1.
const SavedField<TrailerController> kMixerShares[] = {
    {"_mixer_hay", &TrailerController::mixer_hay, true, 1.0f},
    {"_mixer_straw", &TrailerController::mixer_straw, true, 1.0f},
    {"_mixer_silage", &TrailerController::mixer_silage, true, 1.0f},
    {"_mixer_feed", &TrailerController::mixer_feed, true, 1.0f},
};

// What one file is: its name, the kind of template its paths must name, its list and log lines.
struct EquipmentFile {
  const char* name;
  const char* corrupted_name;
  // Compared with the catalogue's kind for a stored path, and also used as the word for the piece
  // in log lines.
  std::string_view kind;
  std::vector<engine::Ref<engine::SceneObject>> LevelController::*list;
  // Called for each spawned object that has the right controller; this is how a loaded piece gets
  // into the level's list.
  void (LevelController::*add)(engine::SceneObject&);
  const char* missing_line;  // "No Vehicles"
  const char* corrupt_entry_line;  // "Corrupt Vehicle!"
  const char* corrupt_file_line;   // "Corrupt Vehicle File!"
};

const EquipmentFile kVehicles{kVehiclesFile,         kVehiclesCorruptedFile, template_kind::kVehicle,
                              &LevelController::Vehicles, &LevelController::AddVehicle, "No Vehicles",     "Corrupt Vehicle!",
                              "Corrupt Vehicle File!"};
const EquipmentFile kImplements{kImplementsFile,         kImplementsCorruptedFile, template_kind::kImplement,
                                &LevelController::Implements, &LevelController::AddImplement, "No Implements",     "Corrupt Implement!",
                                "Corrupt Implement File!"};

// Commits `writer`; over a damaged old file, keeps a copy of it under `file.corrupted_name` and
// then stores the new records alone. A good old file is never touched by the recovery.
bool CommitOrRecover(TaggedFileWriter& writer, const EquipmentFile& file) {
  if (writer.Commit()) return true;
  TaggedFileReader old;
  // Recovery is only for an old file that exists, opens and reports damage. In the other cases the
  // failure has another cause, such as a disk that cannot be written, and replacing the file could
  // lose good records.
  if (!TaggedSaveFile::FileExists(file.name) || !old.Open(file.name) || !old.Damage()) {
    engine::log::Error("{} not saved; the file on disk is left as it was", file.name);
    return false;
  }
  engine::log::Error("{}", file.corrupt_file_line);
  // This is a view of the bytes held by `old`, so `old` has to stay alive until the copy is
  // stored.
  const std::span<const std::uint8_t> damaged = old.Data();
  // The copy comes before the overwrite. If it cannot be stored the function stops, because the
  // damaged file is then the only place where its records still exist.
  if (!TaggedSaveFile::SaveRawBytes(file.corrupted_name, damaged)) {
    engine::log::Error("{} (its copy {} could not be stored, so it is left as it was)", file.corrupt_file_line,
                       file.corrupted_name);
    return false;
  }
  // The writer's records outlive the failed Commit and replace the whole file, so nothing of the
  // damaged content is merged in.
  if (!TaggedSaveFile::SaveRawBytes(file.name, writer.Records())) {
    engine::log::Error("{}", file.corrupt_file_line);
    return false;
  }
  return true;
}

// The listed pieces that still exist, each with its controller; gone ones are logged and left out.
template <class Controller>
std::vector<const Controller*> Listed(const LevelController& level, const EquipmentFile& file) {
  // The pointers are borrowed from the scene and meant for the length of one save.
  std::vector<const Controller*> out;
  for (const auto& ref : level.*file.list) {
    const engine::SceneObject* o = ref.get();
    // An object that is gone and one without a Controller end the same way: logged and left out of
    // both the UID list and the records.
    const Controller* c = o ? o->GetComponent<Controller>() : nullptr;
    if (c)
      out.push_back(c);
    else
      engine::log::Error("Error Saving: an entry of the {} list no longer exists", file.kind);
  }
  return out;
}

std::vector<std::string> UidsOf(const auto& controllers) {
  std::vector<std::string> ids;
  ids.reserve(controllers.size());
  for (const auto* c : controllers) ids.push_back(c->UID);
  return ids;
}

// A world pose is written with scale 1, which Place later sets as the local scale. Implements are
// saved this way; vehicles are saved with their local pose and scale.
SavedTransform PoseOf(const engine::Transform& t, bool world) {
  if (world) return {t.position(), t.rotation(), engine::Vector3::One(), t.object().tag()};
  return {t.local_position(), t.local_rotation(), t.local_scale(), t.object().tag()};
}

void WriteVehicle(TaggedFileWriter& writer, const VehicleController& vc) {
  const std::string& uid = vc.UID;
  const auto* eo = vc.GetComponent<EquipmentOptions>();
  // Without EquipmentOptions the path is written empty. It is then shorter than kShortestPath, so
  // the loader passes over this UID without a log line.
  writer.Write(uid + "_PATH", eo ? std::string_view(eo->EquipmentTag) : std::string_view());
  writer.Write(uid + "_TRANSFORM", PoseOf(vc.transform(), false));
  WriteFields<VehicleController>(writer, uid, kVehicleValues, vc);
  VehicleOptions options;
  if (eo) options = {eo->saved_color, eo->saved_wheels, eo->saved_loader, eo->saved_fuel_truck, eo->saved_tracks};
  WriteFields<VehicleOptions>(writer, uid, kVehicleOptions, options);
  const VehicleHitches* hitches = vc.hitching.get();
  const ImplementController* hitched = hitches ? hitches->connected_implement.get() : nullptr;
  // An empty string means that nothing is hitched, and RestoreHitches skips such a vehicle.
  writer.Write(uid + "_CONNECTED_IMPLEMENT", hitched ? std::string_view(hitched->UID) : std::string_view());
}

void WriteImplement(TaggedFileWriter& writer, const ImplementController& ic) {
  const EquipmentOptions* eo = ic.EO.get();
  // The UID is already in the file's list by now. The loader finds no "_PATH" record for it and
  // goes on to the next one.
  if (!eo || eo->EquipmentTag.empty()) return;  // listed, but nothing to create it from
  const std::string& uid = ic.UID;
  writer.Write(uid + "_PATH", std::string_view(eo->EquipmentTag));
  writer.Write(uid + "_TRANSFORM", PoseOf(ic.transform(), true));
  WriteFields<ImplementController>(writer, uid, kImplementValues, ic);
  const ImplementOptions options{eo->saved_color, eo->saved_seedfert, eo->saved_tracks};
  WriteFields<ImplementOptions>(writer, uid, kImplementOptions, options);
  WriteFields<ImplementController>(writer, uid, kImplementState, ic);
  // Null for an implement that is no trailer; mixer shares and animals exist only on trailers.
  const auto* trailer = dynamic_cast<const TrailerController*>(&ic);
  if (trailer && trailer->is_mixer_wagon) WriteFields<TrailerController>(writer, uid, kMixerShares, *trailer);
  const std::span<const Animal> animals =
      trailer && trailer->animals ? std::span<const Animal>(*trailer->animals) : std::span<const Animal>();
  // The implement's UID goes in front of the animals' tags too, which keeps the animals of
  // different trailers apart within the one file. LoadImplementValues builds the same prefix.
  WriteAnimals(writer, uid + "_animal_idsList", uid + "_", animals);
}

// Puts a loaded piece where its record says. False (logged) when it was saved at the origin, or
// its pose is not a number, and no home lot space is free: it stays at the origin.
bool Place(engine::Transform& t, TaggedFileReader& reader, const std::string& uid, SaveWorld& world) {
  SavedTransform pose;
  // Without a usable record the piece stays where it was spawned, and that counts as placed.
  if (ReadSaved(reader, uid + "_TRANSFORM", pose) != SavedRead::kRead) return true;
  // The limit is on the squared length: 1e-10 corresponds to a distance of 0.00001. A position
  // that is not a number compares false here, which is why FinitePose is asked as well.
  bool at_origin = pose.local_position.SqrMagnitude() < kOriginSqrDistance;
  if (!FinitePose(pose)) {
    engine::log::Error("{}: its saved place is not a number; it goes to a home lot space", uid);
    at_origin = true;
  }
  if (!at_origin) {
    t.SetPositionAndRotation(pose.local_position, pose.local_rotation);
    t.SetLocalScale(pose.local_scale);
    return true;
  }
  engine::Transform* space = world.FindHomeLotSpace();
  if (!space) {
    engine::log::Error("{}: no home lot space is free; it stays at the origin", uid);
    return false;
  }
  // Only the position comes from the lot space; rotation and scale stay as the template was
  // spawned.
  t.SetPosition(space->position());
  return true;
}

void LoadVehicleValues(VehicleController& vc, TaggedFileReader& reader, const std::string& uid) {
  ReadFields<VehicleController>(reader, uid, kVehicleValues, vc);
  // Only the id is noted. The implement may not have been loaded yet, so the connection waits for
  // RestoreHitches.
  ReadSaved(reader, uid + "_CONNECTED_IMPLEMENT", vc.UID_IMPLEMENT);
  if (auto* eo = vc.GetComponent<EquipmentOptions>()) {
    // Starts from the template's own options, so that an option without a record keeps its present
    // value when all of them are handed to RestoreVehicle together.
    VehicleOptions o{eo->saved_color, eo->saved_wheels, eo->saved_loader, eo->saved_fuel_truck, eo->saved_tracks};
    ReadFields<VehicleOptions>(reader, uid, kVehicleOptions, o);
    eo->RestoreVehicle(o.color, o.wheels, o.loader, o.fuel_truck, o.tracks, kVehiclesFile);
  }
}

void LoadImplementValues(ImplementController& ic, TaggedFileReader& reader, const std::string& uid) {
  ReadFields<ImplementController>(reader, uid, kImplementValues, ic);
  ReadFields<ImplementController>(reader, uid, kImplementState, ic);
  auto* trailer = dynamic_cast<TrailerController*>(&ic);
  if (trailer && trailer->is_mixer_wagon) ReadFields<TrailerController>(reader, uid, kMixerShares, *trailer);
  std::vector<std::string> ids;
  // The animal vector is created only when there are ids to read, so a trailer saved empty keeps a
  // null `animals` if it had one.
  if (trailer && ReadSaved(reader, uid + "_animal_idsList", ids) == SavedRead::kRead && !ids.empty()) {
    if (!trailer->animals) trailer->animals = std::make_shared<std::vector<Animal>>();
    for (const std::string& id : ids)
      if (std::optional<Animal> a = ReadAnimal(reader, uid + "_", id)) trailer->animals->push_back(std::move(*a));
  }
  if (EquipmentOptions* eo = ic.EO.get()) {
    ImplementOptions o{eo->saved_color, eo->saved_seedfert, eo->saved_tracks};
    ReadFields<ImplementOptions>(reader, uid, kImplementOptions, o);
    eo->RestoreImplement(o.color, o.seedfert, o.tracks, kImplementsFile);
  }
}

// Playing without a network scene, or outside a room, counts as being the master. Within a room
// one client loads the equipment, since pieces are created through NetworkSpawn.
bool IsMasterHere(LevelController& level) {
  const engine::NetworkScene* net = engine::NetworkScene::Of(level.engine());
  return !net || !net->client().InRoom() || net->client().IsMasterClient();
}

// Creates and fills one piece per id of the file's "uidsList"; `fill` sets the values of the
// created object's controller (of type Controller). False when the file does not read to its end:
// what lies before the damage is loaded.
template <class Controller, class Fill>
bool LoadEquipment(LevelController& level, SaveWorld& world, const EquipmentFile& file, Fill fill) {
  // Returns true because leaving the load to the master is no failure.
  if (!IsMasterHere(level)) return true;
  if (!TaggedSaveFile::FileExists(file.name)) {
    engine::log::Info("{}", file.missing_line);
    return true;
  }
  TaggedFileReader reader;
  if (!reader.Open(file.name)) return false;
  std::vector<std::string> ids;
  // A file without a list has nothing to create and counts as loaded, while a list that cannot be
  // read is a failure.
  switch (ReadSaved(reader, kUidsList, ids)) {
    case SavedRead::kMissing: engine::log::Info("No UID List!"); return true;
    case SavedRead::kBad: return false;
    case SavedRead::kRead: break;
  }
  const engine::TemplateRegistry& catalogue = level.engine().templates();
  for (const std::string& uid : ids) {
    std::string path;
    if (ReadSaved(reader, uid + "_PATH", path) != SavedRead::kRead || path.size() < kShortestPath) continue;
    const engine::TemplateInfo* info = catalogue.Info(path);
    // Besides unknown paths this stops a path of the wrong kind, such as an implement's path in
    // the vehicles' file, before anything is spawned.
    if (!info || info->kind != file.kind) {
      engine::log::Error("{}: \"{}\" is no {} of the catalogue; it is not loaded", uid, path, file.kind);
      continue;
    }
    engine::SceneObject* o = world.NetworkSpawn(path);
    if (!o) continue;
    auto* c = o->GetComponent<Controller>();
    if (!c) {
      engine::log::Error("{}: \"{}\" built no {}; it is not loaded", uid, path, file.kind);
      // The object already exists in the scene. Left alone it would remain there without being in
      // the level's list, and so would not be saved again.
      o->scene().Destroy(o);
      continue;
    }
    // The saved UID is put back first. It ties the implement to the "_CONNECTED_IMPLEMENT" record
    // of its vehicle.
    c->UID = uid;
    (level.*file.add)(*o);
    // A failed placement is logged and the piece is still filled and kept. Trouble with a single
    // piece does not make the result false; damage to the file does.
    if (!Place(o->transform(), reader, uid, world)) engine::log::Error("{}", file.corrupt_entry_line);
    fill(*c, reader, uid);
    // Comes last, when the pose and the values are in place.
    c->ResetVehiclePhysics();
  }
  return !reader.Damage();
}

}  // namespace

bool SaveVehicles(const LevelController& level) {
  TaggedFileWriter writer;
  if (!writer.Open(kVehicles.name)) return false;
  const auto vehicles = Listed<VehicleController>(level, kVehicles);
  // The list is written from the same vector that the loop below walks, so list and records name
  // the same pieces. The temporary vector lives until Write returns.
  writer.Write(kUidsList, std::span<const std::string>(UidsOf(vehicles)));
  for (const VehicleController* vc : vehicles) WriteVehicle(writer, *vc);
  return CommitOrRecover(writer, kVehicles);
}

bool SaveImplements(const LevelController& level) {
  TaggedFileWriter writer;
  if (!writer.Open(kImplements.name)) return false;
  const auto implements = Listed<ImplementController>(level, kImplements);
  writer.Write(kUidsList, std::span<const std::string>(UidsOf(implements)));
  for (const ImplementController* ic : implements) WriteImplement(writer, *ic);
  return CommitOrRecover(writer, kImplements);
}

bool LoadVehicles(LevelController& level, SaveWorld& world) {
  return LoadEquipment<VehicleController>(level, world, kVehicles, LoadVehicleValues);
}

bool LoadImplements(LevelController& level, SaveWorld& world) {
  return LoadEquipment<ImplementController>(level, world, kImplements, LoadImplementValues);
}

namespace {

// The first implement of the level's list with `uid`, as the loader keeps the first of a UID.
ImplementController* ImplementWithUid(const LevelController& level, std::string_view uid) {
  // Goes through the list in order, passing over objects that are gone. With a duplicate UID the
  // earlier entry wins.
  for (const auto& ref : level.Implements)
    if (const engine::SceneObject* o = ref.get())
      if (auto* ic = o->GetComponent<ImplementController>(); ic && ic->UID == uid) return ic;
  return nullptr;
}

// Why `implement` cannot go back on `hitches` as saved; nothing when it can.
std::optional<std::string> HitchRefusal(const VehicleHitches& hitches, const ImplementController& implement) {
  if (const VehicleHitches* on = implement.connected_vehicle.get())
    return fmt::format("it already hangs on {}", on->object().name());
  if (implement.is_second_implement) return std::string("it hangs behind another implement");
  // The hitch ConnectImplement takes; it falls back to the first when none is of the type.
  const int index = hitches.HitchFor(implement.hitch_type);
  const auto at = static_cast<std::size_t>(index);
  // The order of the tests matters: both range checks come before hitch_types is indexed.
  if (index < 0 || at >= hitches.hitch_types.size() || hitches.hitch_types[at] != implement.hitch_type)
    return fmt::format("the vehicle has no {} hitch", HitchTypeName(implement.hitch_type));
  const engine::Transform* point = hitches.hitches[at].get();
  if (!point || !implement.hitch) return std::string("a hitch point is missing");
  const float gap = engine::Vector3::Distance(point->position(), implement.hitch->position());
  // Written as a negated "less than" so that a gap that is not a number is refused too. A gap
  // exactly equal to kFindDistance is also refused.
  if (!(gap < VehicleHitches::kFindDistance))
    return fmt::format("its hitch point is {:.2f} m from the vehicle's (the hitch reaches {} m)", gap,
                       VehicleHitches::kFindDistance);
  return std::nullopt;
}

}  // namespace

// Call this when vehicles and implements are both loaded. It returns the number of connections
// made in this call; a refused one is logged as a warning and does not stop the others.
int RestoreHitches(LevelController& level) {
  int hitched = 0;
  for (const auto& ref : level.Vehicles) {
    engine::SceneObject* o = ref.get();
    const VehicleController* vc = o ? o->GetComponent<VehicleController>() : nullptr;
    // Vehicles saved with nothing hitched have an empty id and are passed over without a warning.
    if (!vc || vc->UID_IMPLEMENT.empty()) continue;
    const std::string& want = vc->UID_IMPLEMENT;
    auto skip = [&](std::string_view why) {
      engine::log::Warning("{}: the implement {} saved on it is not hitched again: {}", vc->UID, want, why);
    };
    ImplementController* implement = ImplementWithUid(level, want);
    if (!implement) {
      skip("no implement of the game has that id");
      continue;
    }
    VehicleHitches* hitches = o->GetComponent<VehicleHitches>();
    if (!hitches || hitches->hitches.empty()) {
      skip("the vehicle has no hitches");
      continue;
    }
    // Already connected, so there is nothing to do. It is neither warned about nor counted, and a
    // second call leaves such pairs as they are.
    if (hitches->Holds(*implement)) continue;
    // Checked before connecting so that the log can give the exact reason, and so that an
    // implement standing too far away is not attached.
    if (const auto why = HitchRefusal(*hitches, *implement)) {
      skip(*why);
      continue;
    }
    // ConnectImplement can still say no after these checks, so its result decides what is counted.
    if (hitches->ConnectImplement(*implement, false)) ++hitched;
    else skip("the hitch refused it");
  }
  return hitched;
}

}  // namespace game
