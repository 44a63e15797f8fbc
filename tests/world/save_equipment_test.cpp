// The equipment files over the real game: a fleet saved by one game comes back in the next, and
// damaged or nonsensical files are logged and mended without losing what they hold.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <map>
#include <string>

#include "farm/animal.h"
#include "fields/crop_type.h"
#include "platform/core/log.h"
#include "platform/storage/storage.h"
#include "save/equipment_files.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_save_file.h"
#include "vehicles/equipment_options.h"
#include "vehicles/implement_controller.h"
#include "vehicles/trailer_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/game_on_folder.h"
#include "world/vehicle_spawn.h"

namespace game::test {
namespace {

using engine::Vector3;

constexpr float kX = 300, kZ = 360;  // open ground by the farmyard

// Indexes the level's list by UID, so a piece can be found again in the second game, where every
// pointer is new. Refs whose object is gone and objects without a C are passed over. Two pieces
// with the same UID would leave one entry, the later in the list.
template <class C>
std::map<std::string, C*> ByUid(const std::vector<engine::Ref<engine::SceneObject>>& list) {
  std::map<std::string, C*> out;
  for (const auto& ref : list)
    if (engine::SceneObject* o = ref.get())
      if (C* c = o->GetComponent<C>()) out[c->UID] = c;
  return out;
}

// The path comes from the piece's own EquipmentTag and is read the same way before the save and
// after the load, so the two can be compared directly. A component whose object has no
// EquipmentOptions gives an empty string.
std::string PathOf(const engine::Component& c) {
  const auto* eo = c.GetComponent<EquipmentOptions>();
  return eo ? eo->EquipmentTag : std::string();
}

// The numeric fields hold values that differ from one another (61, 812.5, 40000, 12, 300, 1), so
// two fields swapped between writing and reading would show up. Only the id and the health vary
// from cow to cow.
Animal Cow(std::string id, float health) {
  Animal a;
  a.animal_id = std::move(id);
  a.child_id = "C0DE";
  a.animal_type = Animal::AnimalType::beef_cow_hereford;
  a.animal_sex = Animal::AnimalSex::heifer;
  a.health = health;
  a.hunger = 61;
  a.production = 812.5f;
  a.age = 40000;
  a.child_age = 12;
  a.pregnancy = 300;
  a.barn_number = 1;
  return a;
}

// Uses EXPECT throughout, so one run reports each field that differs instead of stopping at the
// first. Floats are compared within a few units in the last place.
void ExpectSameAnimal(const Animal& got, const Animal& want) {
  EXPECT_EQ(got.animal_id, want.animal_id);
  EXPECT_EQ(got.child_id, want.child_id);
  EXPECT_EQ(got.animal_type, want.animal_type);
  EXPECT_EQ(got.animal_sex, want.animal_sex);
  EXPECT_FLOAT_EQ(got.health, want.health);
  EXPECT_FLOAT_EQ(got.hunger, want.hunger);
  EXPECT_FLOAT_EQ(got.production, want.production);
  EXPECT_FLOAT_EQ(got.age, want.age);
  EXPECT_FLOAT_EQ(got.child_age, want.child_age);
  EXPECT_FLOAT_EQ(got.pregnancy, want.pregnancy);
  EXPECT_EQ(got.barn_number, want.barn_number);
}

// What is remembered of a piece just before saving. It holds plain values because the objects
// themselves go away with the first game.
struct SavedPiece {
  std::string path;
  Vector3 position;
  engine::Quaternion rotation;
};

// Runs two games in turn on one folder: the first builds and saves a fleet, the second loads it.
// The files are the only link between them, and whatever is needed for comparison is copied into
// locals of the test.
TEST(SaveEquipment, ARichFleetComesBackWhereItWasSaved) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  std::map<std::string, SavedPiece> pieces;
  std::string tractor_uid, cultivator_uid, cart_uid, mixer_uid, livestock_uid, combine_uid;
  const std::vector<Animal> cattle = {Cow("A1B2", 90), Cow("00FF", 42.5f), Cow("9C9C", 100)};
  {
    // Lives only inside this block, so the first game is gone before the second opens the same
    // folder.
    GameOnFolder a(folder.Path());
    VehicleParent* tractor = SpawnVehicle(a.engine, "Vehicles/Tractor_Mid_2WD", kX, kZ, 90);
    VehicleParent* combine = SpawnVehicle(a.engine, "Vehicles/Combine", kX + 20, kZ, 0);
    ImplementController* cart = SpawnImplement(a.engine, "Implements/Grain_Cart", kX, kZ + 20, 180);
    ImplementController* mixer = SpawnImplement(a.engine, "Implements/Feed_Mixer", kX + 15, kZ + 20, 0);
    ImplementController* stock = SpawnImplement(a.engine, "Implements/Livestock_Trailer", kX + 30, kZ + 20, 45);
    ASSERT_TRUE(tractor && combine && cart && mixer && stock);
    a.Run(1);

    // The cultivator goes on the tractor's lift, placed at its hitch.
    auto* hitches = tractor->GetComponent<VehicleHitches>();
    // The first hitch of the tractor is the lift. It is held by reference, so the position read
    // after the step below is the current one.
    const engine::Transform& lift = *hitches->hitches.front();
    // Spawned with the tractor's own heading of 90, because the correction that follows only
    // shifts the implement and does not turn it.
    ImplementController* cultivator = SpawnImplement(a.engine, "Implements/Cultivator_3pt", lift.position().x,
                                                     lift.position().z - 1, 90);
    ASSERT_NE(cultivator, nullptr);
    a.engine.Step(GameOnFolder::kDt);
    // Moving the whole implement by the distance between the two hitch points brings its hitch
    // onto the lift. With the lift at x 300, z 360 and the hitch at x 299.2, z 359, the implement
    // moves by 0.8 and 1. The height difference is dropped, so it stays at the height it has.
    const Vector3 gap = lift.position() - cultivator->hitch->position();
    cultivator->transform().SetPosition(cultivator->transform().position() + Vector3(gap.x, 0, gap.z));
    ASSERT_TRUE(hitches->ConnectImplement(*cultivator, false));
    a.Run(1);

    auto* vc = tractor->GetComponent<VehicleController>();
    // A part-filled tank, so that a vehicle which merely came up full or empty in the second game
    // would fail the check.
    vc->fuel_level = vc->max_fuel_level * 0.4f;
    vc->dirt_level = 0.7f;
    vc->age = 5000;
    // SetLoader is tried only on a tractor that has a loader attachment. After loading, the choice
    // is looked for in saved_loader.
    ASSERT_TRUE(tractor->GetComponent<EquipmentOptions>()->tractor_loader_attachment);
    tractor->GetComponent<EquipmentOptions>()->SetLoader(true);
    auto* cc = combine->GetComponent<VehicleController>();
    cc->crop_type = CropType::wheat;
    // Half the capacity lies within the limits, so the mending of overfull or negative loads has
    // no reason to change it.
    cc->storage = cc->max_storage / 2;
    cc->moisture_level = 17.5f;

    cart->storage = 12000;
    cart->crop_type = static_cast<int>(CropType::soybeans);
    cart->moisture_level = 13;
    // Flipped from whatever the cart started with, so the saved state is not the one it came up
    // in.
    cart->extension_status = !cart->extension_status;
    cart->EO->SetColor(1);
    // SpawnImplement returns the base type, while the mixer shares and the animals belong to
    // TrailerController, hence the casts here and for the livestock trailer.
    auto* mix = dynamic_cast<TrailerController*>(mixer);
    ASSERT_TRUE(mix && mix->is_mixer_wagon);
    mix->storage = 3000;
    mix->crop_type = static_cast<int>(CropType::feed);
    // The four shares add up to 1: 0.25 + 0.1 + 0.4 + 0.25.
    mix->mixer_hay = 0.25f;
    mix->mixer_straw = 0.1f;
    mix->mixer_silage = 0.4f;
    mix->mixer_feed = 0.25f;
    auto* trailer = dynamic_cast<TrailerController*>(stock);
    ASSERT_NE(trailer, nullptr);
    // The trailer gets its own copy of the vector, which leaves `cattle` untouched as the expected
    // result.
    trailer->animals = std::make_shared<std::vector<Animal>>(cattle);

    tractor_uid = vc->UID;
    combine_uid = cc->UID;
    cultivator_uid = cultivator->UID;
    cart_uid = cart->UID;
    mixer_uid = mixer->UID;
    livestock_uid = stock->UID;
    // Poses are taken with no step between here and the saves, so they are exactly what the files
    // should hold. A step in between could let physics move a piece away from its remembered
    // place.
    for (auto [uid, c] : std::initializer_list<std::pair<std::string, engine::Component*>>{
             {tractor_uid, vc}, {combine_uid, cc}, {cultivator_uid, cultivator}, {cart_uid, cart},
             {mixer_uid, mixer}, {livestock_uid, stock}})
      pieces[uid] = {PathOf(*c), c->transform().position(), c->transform().rotation()};

    ASSERT_TRUE(SaveVehicles(*a.level));
    ASSERT_TRUE(SaveImplements(*a.level));
  }

  GameOnFolder b(folder.Path());
  // The new game may already own equipment, so the counts are compared as differences: two
  // vehicles (tractor, combine) and four implements (cultivator, cart, mixer, livestock trailer).
  const std::size_t vehicles_before = b.level->Vehicles.size(), implements_before = b.level->Implements.size();
  ASSERT_TRUE(LoadVehicles(*b.level, *b.world));
  ASSERT_TRUE(LoadImplements(*b.level, *b.world));
  EXPECT_FALSE(log.Contains("Corrupt"));
  EXPECT_EQ(b.level->Vehicles.size(), vehicles_before + 2);
  EXPECT_EQ(b.level->Implements.size(), implements_before + 4);

  const auto vehicles = ByUid<VehicleController>(b.level->Vehicles);
  const auto implements = ByUid<ImplementController>(b.level->Implements);
  for (const auto& [uid, want] : pieces) {
    SCOPED_TRACE(want.path + " " + uid);
    // Looks among the vehicles first, then among the implements; a UID in neither gives null and
    // ends the test. The lookups with at() further down rely on this loop having found each piece.
    engine::Component* c = vehicles.count(uid) ? static_cast<engine::Component*>(vehicles.at(uid))
                                               : implements.count(uid) ? implements.at(uid) : nullptr;
    ASSERT_NE(c, nullptr) << "it was loaded under its UID";
    EXPECT_EQ(PathOf(*c), want.path);
    // Checked before the second game has run a frame, so the distance reflects the load alone and
    // not any settling on the ground.
    EXPECT_LT(Vector3::Distance(c->transform().position(), want.position), 1e-3f) << "where it was saved";
    EXPECT_TRUE(engine::Quaternion::ApproxEqual(c->transform().rotation(), want.rotation, 0.01f));
  }
  const VehicleController& tractor = *vehicles.at(tractor_uid);
  EXPECT_NEAR(tractor.fuel_level, tractor.max_fuel_level * 0.4f, 1e-3f);
  EXPECT_FLOAT_EQ(tractor.dirt_level, 0.7f);
  EXPECT_FLOAT_EQ(tractor.age, 5000);
  EXPECT_EQ(tractor.UID_IMPLEMENT, cultivator_uid) << "the hitched implement's UID is kept";
  EXPECT_TRUE(tractor.GetComponent<EquipmentOptions>()->saved_loader);
  EXPECT_FALSE(tractor.hitching->connected_implement)
      << "the files' loads hitch nothing; the load routine does once the pieces have started";
  EXPECT_FALSE(implements.at(cultivator_uid)->is_connected);
  const VehicleController& combine = *vehicles.at(combine_uid);
  EXPECT_EQ(combine.crop_type, CropType::wheat);
  EXPECT_EQ(combine.storage, combine.max_storage / 2);
  EXPECT_FLOAT_EQ(combine.moisture_level, 17.5f);

  // A reference to the live controller, not a copy: the checks after the run below read the cart's
  // state at that time through the same name.
  const ImplementController& cart = *implements.at(cart_uid);
  EXPECT_EQ(cart.storage, 12000);
  EXPECT_EQ(cart.crop_type, static_cast<int>(CropType::soybeans));
  EXPECT_FLOAT_EQ(cart.moisture_level, 13);
  EXPECT_EQ(cart.EO->saved_color, 1);
  // A cast to a reference throws if the loaded piece is not a TrailerController, so the wrong type
  // fails the test here instead of giving a null to follow.
  const auto& mixer = dynamic_cast<const TrailerController&>(*implements.at(mixer_uid));
  EXPECT_EQ(mixer.storage, 3000);
  EXPECT_FLOAT_EQ(mixer.mixer_hay, 0.25f);
  EXPECT_FLOAT_EQ(mixer.mixer_straw, 0.1f);
  EXPECT_FLOAT_EQ(mixer.mixer_silage, 0.4f);
  EXPECT_FLOAT_EQ(mixer.mixer_feed, 0.25f);
  const auto& stock = dynamic_cast<const TrailerController&>(*implements.at(livestock_uid));
  // The list must exist and have the right length before it is indexed. The animals are then
  // compared by position, so their order has to survive too.
  ASSERT_TRUE(stock.animals);
  ASSERT_EQ(stock.animals->size(), cattle.size());
  for (std::size_t i = 0; i < cattle.size(); ++i) ExpectSameAnimal((*stock.animals)[i], cattle[i]);

  // The saved fold state is what the trailer starts in, and the load sticks once the game runs.
  const bool folded = cart.extension_status;
  b.Run(1);
  EXPECT_EQ(cart.extension_status, folded);
  EXPECT_EQ(cart.storage, 12000);
  EXPECT_EQ(vehicles.at(tractor_uid)->UID, tractor_uid) << "its start-up kept the loaded UID";
}

// The vehicles file written by hand, one vehicle with bad values per case.
struct BadVehicle {
  const char* name;
  const char* path;
  float x, y, z;  // the stored position
  int storage;
  int crop;
  float fuel;
  bool loaded;   // a vehicle comes of it
  bool at_home;  // it stands on the first home lot space
  // Text the log must contain; an empty string means the log is not checked for that case.
  const char* logged;
};

// Each case gets its own log, folder and game, so neither a message nor a vehicle from one case
// can satisfy another. For example, a stored load of -50 must log "below 0" and still give a
// vehicle, with its storage between 0 and max_storage, standing where it was saved.
TEST(SaveEquipment, BadVehicleRecordsAreLoggedAndMended) {
  constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
  const BadVehicle cases[] = {
      {"an implement's path", "Implements/Grain_Cart", kX, 30, kZ, 0, 0, 10, false, false, "is no vehicle"},
      {"a path outside the catalogue", "Vehicles/../../secret", kX, 30, kZ, 0, 0, 10, false, false, "is no vehicle"},
      {"a too short path", "V/", kX, 30, kZ, 0, 0, 10, false, false, ""},
      {"a pose that is not a number", "Vehicles/Combine", kNaN, 30, kZ, 0, 0, 10, true, true, "not a number"},
      {"saved at the origin", "Vehicles/Combine", 0, 0, 0, 0, 0, 10, true, true, ""},
      {"a negative load", "Vehicles/Combine", kX, 30, kZ, -50, 4, 10, true, false, "below 0"},
      {"an unknown crop", "Vehicles/Combine", kX, 30, kZ, 10, 99, 10, true, false, "is no crop"},
      {"more fuel than the tank", "Vehicles/Combine", kX, 30, kZ, 10, 4, 1e9f, true, false, "is above"},
  };
  for (const BadVehicle& c : cases) {
    SCOPED_TRACE(c.name);
    engine::log::CaptureSink log;
    test_support::TempDataFolder folder;
    GameOnFolder g(folder.Path());
    {
      // Writes a minimal file: the list of UIDs, then records keyed by UID, underscore and field
      // name. Fields not written here, such as the age or the dirt level, are simply absent, and
      // the load has to cope with that.
      TaggedFileWriter w;
      ASSERT_TRUE(w.Open("vehicles.txt"));
      const std::vector<std::string> ids{"BADC0DE1"};
      w.Write("uidsList", std::span<const std::string>(ids));
      w.Write("BADC0DE1_PATH", c.path);
      w.Write("BADC0DE1_TRANSFORM", SavedTransform{{c.x, c.y, c.z}, {}, {1, 1, 1}, "Vehicle"});
      w.Write("BADC0DE1_STORAGE", c.storage);
      // Takes a plain integer, which allows a number such as 99 that no crop has.
      w.WriteEnum("BADC0DE1_CROP_TYPE", c.crop);
      w.Write("BADC0DE1_FUEL_LEVEL", c.fuel);
      ASSERT_TRUE(w.Commit());
    }
    const std::size_t before = g.level->Vehicles.size();
    // True even when the record yields no vehicle: a nonsensical value is dealt with record by
    // record, while false is kept for a file whose bytes cannot be read properly.
    EXPECT_TRUE(LoadVehicles(*g.level, *g.world));
    ASSERT_EQ(g.level->Vehicles.size(), before + (c.loaded ? 1 : 0));
    if (*c.logged) {
      EXPECT_TRUE(log.Contains(c.logged));
    }
    // A rejected record leaves nothing to inspect, and the last vehicle in the list would be one
    // the game had before.
    if (!c.loaded) continue;
    const auto* vc = g.level->Vehicles.back()->GetComponent<VehicleController>();
    EXPECT_EQ(vc->UID, "BADC0DE1");
    const Vector3 at = vc->transform().position();
    // Tested apart from the distance below, since a comparison with a NaN distance is false and
    // would pass for "not at home".
    EXPECT_TRUE(std::isfinite(at.x) && std::isfinite(at.y) && std::isfinite(at.z));
    const Vector3 home = g.level->homeLotSpaces->children().front()->position();
    // Works in both directions: the cases with a NaN or origin position must stand on the first
    // home lot space, and the others must not have been moved there.
    EXPECT_EQ(Vector3::Distance(at, home) < 0.01f, c.at_home);
    EXPECT_GE(vc->storage, 0);
    EXPECT_LE(vc->storage, vc->max_storage);
    EXPECT_LE(vc->fuel_level, vc->max_fuel_level);
    EXPECT_GE(static_cast<int>(vc->crop_type), 0);
    EXPECT_LE(static_cast<int>(vc->crop_type), static_cast<int>(CropType::harvested_corn));
  }
}

// Three animals are listed and two come back: AAAA with kind 3, a dairy cow, and CCCC, which has
// no kind record at all. BBBB is dropped for its kind 17, so CCCC moves up to index 1.
TEST(SaveEquipment, AnUnknownAnimalKindIsLeftOutAndTheOthersStay) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  GameOnFolder g(folder.Path());
  {
    TaggedFileWriter w;
    ASSERT_TRUE(w.Open("implements.txt"));
    const std::vector<std::string> ids{"00000001"}, animals{"AAAA", "BBBB", "CCCC"};
    w.Write("uidsList", std::span<const std::string>(ids));
    w.Write("00000001_PATH", "Implements/Livestock_Trailer");
    w.Write("00000001_TRANSFORM", SavedTransform{{kX, 30, kZ}, {}, {1, 1, 1}, "Implement"});
    w.Write("00000001_animal_idsList", std::span<const std::string>(animals));
    w.WriteEnum("00000001_AAAA_animal_type", 3);
    w.WriteEnum("00000001_BBBB_animal_type", 17);  // no such kind
    // An infinite health spoils only that field, not the animal: it falls back to the default of a
    // new Animal, and the log count of one below belongs to BBBB alone.
    w.Write("00000001_CCCC_health", std::numeric_limits<float>::infinity());
    ASSERT_TRUE(w.Commit());
  }
  ASSERT_TRUE(LoadImplements(*g.level, *g.world));
  const auto* trailer = g.level->Implements.back()->GetComponent<TrailerController>();
  ASSERT_TRUE(trailer && trailer->animals);
  ASSERT_EQ(trailer->animals->size(), 2u);
  EXPECT_EQ((*trailer->animals)[0].animal_type, Animal::AnimalType::dairy_cow);
  EXPECT_EQ((*trailer->animals)[1].animal_id, "CCCC");
  EXPECT_FLOAT_EQ((*trailer->animals)[1].health, Animal{}.health) << "a health that is no number is a new record's";
  EXPECT_EQ(log.Count("Corrupt Animal!"), 1);
}

// The same steps run for both files: a load that must fail, a save over the damaged file, then a
// look at the copy set aside and at the new file.
TEST(SaveEquipment, ADamagedFileIsKeptAsideAndANewOneWritten) {
  for (const char* file : {"vehicles.txt", "implements.txt"}) {
    SCOPED_TRACE(file);
    engine::log::CaptureSink log;
    test_support::TempDataFolder folder;
    GameOnFolder g(folder.Path());
    // One vehicle and one implement are put in the level, so the new file has at least one UID to
    // list in either pass.
    ASSERT_NE(SpawnVehicle(g.engine, "Vehicles/Truck", kX, kZ, 0), nullptr);
    ASSERT_NE(SpawnImplement(g.engine, "Implements/Grain_Wagon", kX, kZ + 20, 0), nullptr);
    const std::vector<std::uint8_t> damaged{0x7E, 0x01, 'a', 0x02, 0, 0, 0, 0xFF, 0x00, 0x13, 0x37, 0x42};
    // Stored as raw bytes, bypassing TaggedFileWriter, which would only produce well-formed
    // records.
    ASSERT_TRUE(TaggedSaveFile::SaveRawBytes(file, damaged));
    // Compared as a string_view because == on two char pointers would compare addresses, not text.
    const bool vehicles = std::string_view(file) == "vehicles.txt";
    EXPECT_FALSE(vehicles ? LoadVehicles(*g.level, *g.world) : LoadImplements(*g.level, *g.world))
        << "a file that cannot be read fails as a whole";

    // Saving is what must not destroy the old data: the damaged bytes are expected under the
    // "_corrupted" name, and the level's present equipment under the usual one.
    ASSERT_TRUE(vehicles ? SaveVehicles(*g.level) : SaveImplements(*g.level));
    EXPECT_TRUE(log.Contains(vehicles ? "Corrupt Vehicle File!" : "Corrupt Implement File!"));
    const std::string aside = vehicles ? "vehicles_corrupted.txt" : "implements_corrupted.txt";
    EXPECT_EQ(TaggedSaveFile::LoadRawBytes(aside), damaged) << "the damaged file is kept whole";
    TaggedFileReader r;
    ASSERT_TRUE(r.Open(file));
    EXPECT_FALSE(r.Damage());
    std::vector<std::string> ids;
    ASSERT_TRUE(r.Read("uidsList", ids));
    // The new file lists one UID for each piece in the level, counting those the game had before
    // the spawn above.
    EXPECT_EQ(ids.size(), (vehicles ? g.level->Vehicles : g.level->Implements).size());
  }
}

// No file is not a failure: both loads return true, add nothing and leave a message, unlike a file
// that exists but cannot be read.
TEST(SaveEquipment, MissingFilesLoadNothing) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  GameOnFolder g(folder.Path());
  const std::size_t vehicles = g.level->Vehicles.size(), implements = g.level->Implements.size();
  EXPECT_TRUE(LoadVehicles(*g.level, *g.world));
  EXPECT_TRUE(LoadImplements(*g.level, *g.world));
  EXPECT_EQ(g.level->Vehicles.size(), vehicles);
  EXPECT_EQ(g.level->Implements.size(), implements);
  EXPECT_TRUE(log.Contains("No Vehicles"));
  EXPECT_TRUE(log.Contains("No Implements"));
}


// A partly readable file gives both results at once: the intact vehicle joins the level, and the
// load still returns false so the caller learns of the damage.
TEST(SaveEquipment, WhatLiesBeforeDamageIsLoadedAndTheDamageReported) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  GameOnFolder g(folder.Path());
  TaggedFileWriter w;
  ASSERT_TRUE(w.Open("vehicles.txt"));
  // Both UIDs are listed, but only the first gets a path and a transform, so exactly one vehicle
  // can come of the file.
  const std::vector<std::string> ids{"0000000A", "0000000B"};
  w.Write("uidsList", std::span<const std::string>(ids));
  w.Write("0000000A_PATH", "Vehicles/Truck");
  w.Write("0000000A_TRANSFORM", SavedTransform{{kX, 30, kZ}, {}, {1, 1, 1}, "Vehicle"});
  // The writer is never committed; its records are copied from memory so that stray bytes can be
  // added before the whole is stored raw.
  std::vector<std::uint8_t> bytes(w.Records().begin(), w.Records().end());
  bytes.insert(bytes.end(), {0x55, 0x0B, 0x7E});  // then the records of the second are lost
  ASSERT_TRUE(TaggedSaveFile::SaveRawBytes("vehicles.txt", bytes));
  const std::size_t before = g.level->Vehicles.size();
  EXPECT_FALSE(LoadVehicles(*g.level, *g.world)) << "the damage is reported";
  ASSERT_EQ(g.level->Vehicles.size(), before + 1);
  EXPECT_EQ(g.level->Vehicles.back()->GetComponent<VehicleController>()->UID, "0000000A");
}

}  // namespace
}  // namespace game::test
