// The bale, log, woods and building files over the real game scene: saved by one game, loaded by
// the next; damaged and missing files.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <algorithm>
#include <limits>
#include <set>
#include <string>
#include <vector>

#include "farm/animal.h"
#include "farm/barn_controller.h"
#include "farm/dairy_farm_controller.h"
#include "farm/feed_lot_controller.h"
#include "farm/grain_platform.h"
#include "farm/hog_barn_controller.h"
#include "platform/core/log.h"
#include "platform/net/network_view.h"
#include "save/bale_log_files.h"
#include "save/building_files.h"
#include "save/tagged_file_writer.h"
#include "save/tagged_save_file.h"
#include "world/game_on_folder.h"

namespace game::test {
namespace {

using engine::Vector3;

// Builds an animal with fixed, non-default values, so that a field lost on the way through a file
// shows. Only the cow sex gets a pregnancy, 1000 here, and that goes for pigs too. Production is
// 180 for a pig and 950 for the other types. The pen becomes barn_number, which the tests check
// apart from the id.
Animal Beast(std::string id, Animal::AnimalType type, Animal::AnimalSex sex, int pen) {
  Animal a;
  a.animal_id = std::move(id);
  a.animal_type = type;
  a.animal_sex = sex;
  a.health = 77;
  a.hunger = 33;
  a.production = type == Animal::AnimalType::pig ? 180 : 950;
  a.age = 50000;
  a.pregnancy = sex == Animal::AnimalSex::cow ? 1000 : 0;
  a.barn_number = pen;
  return a;
}

// Keeps list order, so comparing two results checks the number of animals, who they are and their
// order, but none of their other fields.
std::vector<std::string> Ids(const std::vector<Animal>& animals) {
  std::vector<std::string> ids;
  for (const Animal& a : animals) ids.push_back(a.animal_id);
  return ids;
}

TEST(SaveFarmFiles, BalesOfEachKindComeBackWhereTheyLay) {
  engine::log::CaptureSink log;
  // Declared before the games, so it is destroyed after them and the folder outlives each game
  // that uses it.
  test_support::TempDataFolder folder;
  struct Laid {
    Vector3 at;
    float yaw;
  };
  // The first two bales lie about 2.8 m apart and must return to their own places. The third, at
  // the origin, stands for a bale without a usable place. Its index, 2, picks the other branch of
  // the checks below.
  const std::vector<Laid> laid = {{{310, 27, 350}, 30}, {{312, 27, 352}, 0}, {{0, 0, 0}, 0}};
  {
    // The first game lives only in this block. It is gone before the second one opens the same
    // folder, so what the second finds can only come from the files.
    GameOnFolder a(folder.Path());
    // Each entry carries its template name and a pointer to the level's list of that kind, so one
    // loop covers every kind, here and in the checks.
    for (const PileFile& file : BaleFiles())
      for (const Laid& l : laid) {
        engine::SceneObject* o = a.engine.scene().Instantiate(file.template_name, l.at, engine::Quaternion::Euler(0, l.yaw, 0));
        ASSERT_NE(o, nullptr) << file.template_name;
        o->transform().SetLocalScale({2, 2, 2});  // a bale comes back at scale 1 whatever was saved
        (a.level->*file.list).emplace_back(&o->transform());
      }
    SaveBales(*a.level);
  }
  GameOnFolder b(folder.Path());
  const std::vector<engine::Transform*>& spaces = b.level->homeLotSpaces->children();
  LoadBales(*b.level, *b.world);
  EXPECT_FALSE(log.Contains("Error"));
  std::size_t file_index = 0;
  // Kept outside the loop over the files because the spaces are shared by all kinds: a bale of a
  // later kind must not land on one of an earlier kind.
  std::set<const engine::Transform*> taken;
  for (const PileFile& file : BaleFiles()) {
    SCOPED_TRACE(file.name);
    const auto& list = b.level->*file.list;
    ASSERT_EQ(list.size(), laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) {
      const engine::Transform& t = *list[i];
      EXPECT_EQ(t.object().name(), file.template_name);
      if (i != 2) {
        EXPECT_LT(Vector3::Distance(t.position(), laid[i].at), 1e-3f) << "bale " << i;
        continue;
      }
      // The one saved at the origin takes the first free space, 1 m above it: the bales put there
      // before it hold the spaces they stand on.
      const auto on = std::find_if(spaces.begin(), spaces.end(), [&](const engine::Transform* space) {
        return Vector3::Distance(t.position(), space->position() + Vector3(0, 1, 0)) < 1e-3f;
      });
      // This has to stop the test, since the next lines dereference the iterator and the end
      // iterator must not be dereferenced.
      ASSERT_NE(on, spaces.end()) << "on a home lot space";
      EXPECT_TRUE(taken.insert(*on).second) << "a space of its own";
      // Only for the first kind is the front space sure to be free. Its bale then stands there, so
      // the later kinds have to move on to other spaces.
      if (file_index == 0) {
        EXPECT_EQ(*on, spaces.front());
      }
      EXPECT_EQ(t.local_scale(), Vector3::One());
    }
    // The angle goes through a quaternion and back, so it is compared within a hundredth of a
    // degree and not exactly.
    EXPECT_NEAR(list[0]->euler_angles().y, 30, 0.01f);
    ++file_index;
  }
}

TEST(SaveFarmFiles, LogsKeepTheirScaleAndWoodsTheirFelledTrees) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  // Gives the game a woods root with the wanted number of trees. They all share one name and one
  // place, so only a tree's position among the children tells which record belongs to it.
  const auto woods = [](GameOnFolder& g, int trees) {
    engine::SceneObject* root = g.engine.scene().CreateObject("WoodsOne");
    for (int i = 0; i < trees; ++i) g.engine.scene().CreateObject("Tree", &root->transform());
    g.level->WoodsOneLogTreesRoot = root->transform();
    return &root->transform();
  };
  // Each game has its own engine and template registry, so both games must register this, the
  // second one before LoadLogs spawns from it.
  const auto log_template = [](GameOnFolder& g) {
    g.engine.templates().Register("HVXA_Small_Log", [](engine::Scene& s) {
      engine::SceneObject* o = s.CreateObject("HVXA_Small_Log");
      o->AddComponent<engine::NetworkView>();  // spawned through the network layer
      return o;
    });
  };
  {
    GameOnFolder a(folder.Path());
    log_template(a);
    engine::SceneObject* log_object = a.engine.scene().Instantiate("HVXA_Small_Log", {320, 27, 340}, {});
    log_object->transform().SetLocalScale({0.8f, 0.8f, 0.8f});
    a.level->SmallLogs.emplace_back(&log_object->transform());
    a.level->SmallLogs.emplace_back(nullptr);  // a log whose object is gone is not saved
    engine::Transform* trees = woods(a, 3);
    // Inactive means felled. Choosing the middle of three trees shows a shift by one in either
    // direction.
    trees->GetChild(1)->object().SetActive(false);
    SaveLogs(*a.level);
    SaveWoods(*a.level);
  }
  GameOnFolder b(folder.Path());
  log_template(b);
  // One tree more than was saved, to see what happens to a tree the file knows nothing about.
  engine::Transform* trees = woods(b, 4);
  trees->GetChild(2)->object().SetActive(false);  // stood when saved: it stands again
  LoadLogs(*b.level, *b.world);
  LoadWoods(*b.level);
  // Two entries were in the list and one had no object, so one log returns. The assertion also
  // guards the indexing below.
  ASSERT_EQ(b.level->SmallLogs.size(), 1u);
  EXPECT_EQ(b.level->SmallLogs[0]->local_scale(), Vector3(0.8f, 0.8f, 0.8f));
  EXPECT_LT(Vector3::Distance(b.level->SmallLogs[0]->position(), {320, 27, 340}), 1e-3f);
  // Tree 0 was saved standing, tree 1 felled, and tree 2 standing although it was felled in this
  // game before the load. Tree 3 keeps the state it had.
  const std::vector<bool> standing = {true, false, true, true};  // the fourth had no record
  for (int i = 0; i < 4; ++i) EXPECT_EQ(trees->GetChild(i)->object().active_self(), standing[i]) << "tree " << i;
  EXPECT_TRUE(b.level->MediumLogs.empty());
  EXPECT_FALSE(log.Contains("Error Loading"));
}

TEST(SaveFarmFiles, ADamagedOrOddBaleFileStopsOnlyItself) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  GameOnFolder g(folder.Path());
  // Three bytes that form no save file: this is the damaged file, while the one written next is
  // well formed with odd contents.
  ASSERT_TRUE(TaggedSaveFile::SaveRawBytes("RoundBalesHay.txt", std::vector<std::uint8_t>{0x42, 0x42, 0x42}));
  {
    // A huge count over two items, one of them written with a leading zero.
    TaggedFileWriter w;
    ASSERT_TRUE(w.Open("SquareBalesHay.txt"));
    // The count can't be trusted as a loop bound or a size to reserve: the load has to go by the
    // items present, or it would run through some two billion of them.
    w.Write("bale_count", std::numeric_limits<std::int32_t>::max());
    w.Write("bale_7", SavedTransform{{305, 27, 345}, {}, {1, 1, 1}, "Bale"});
    // This key is not taken as a bale. Of the three written, two load: x = 305 from bale_7 and the
    // home lot one from bale_9, while 306 turns up nowhere.
    w.Write("bale_07", SavedTransform{{306, 27, 345}, {}, {1, 1, 1}, "Bale"});
    w.Write("bale_9", SavedTransform{{std::numeric_limits<float>::quiet_NaN(), 27, 345}, {}, {1, 1, 1}, "Bale"});
    ASSERT_TRUE(w.Commit());
  }
  std::vector<std::string> failed;
  // The callback gets the file name with its extension, while the log line has the bare label.
  LoadBales(*g.level, *g.world, [&](std::string_view f) { failed.emplace_back(f); });
  EXPECT_TRUE(log.Contains("Error Loading RoundBalesHay!"));
  // Exactly one failure: neither the odd square bale file nor the absent files of the other kinds
  // count as failed.
  EXPECT_EQ(failed, std::vector<std::string>{"RoundBalesHay.txt"});
  EXPECT_TRUE(g.level->RoundBalesHay.empty());
  ASSERT_EQ(g.level->SquareBalesHay.size(), 2u);
  EXPECT_LT(Vector3::Distance(g.level->SquareBalesHay[0]->position(), {305, 27, 345}), 1e-3f);
  const Vector3 home = g.level->homeLotSpaces->children().front()->position();
  EXPECT_LT(Vector3::Distance(g.level->SquareBalesHay[1]->position(), home + Vector3(0, 1, 0)), 1e-3f)
      << "a place that is no number goes to the home lot";
  EXPECT_TRUE(g.level->RoundBalesStraw.empty()) << "a missing file spawns nothing";
}

TEST(SaveFarmFiles, BuildingsComeBackWithTheirAnimalsAndStocks) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  using T = Animal::AnimalType;
  using S = Animal::AnimalSex;
  // Copies that outlive the first game, which is destroyed before the second one is compared with
  // them.
  std::vector<Animal> feedlot, dairy, hogs, pastures;
  std::vector<float> lot1, dairy_mounds;
  {
    GameOnFolder a(folder.Path());
    LevelController& l = *a.level;
    ASSERT_TRUE(l.grain_platform && l.FLC && l.DFC && l.HBC && l.BC);
    l.grain_platform->storage_corn = 1200;
    l.grain_platform->storage_barley = 7;
    l.grain_platform->moisture_corn = 22.5f;
    l.FLC->AddAnimal(Beast("F001", T::beef_cow_angus, S::steer, 0));
    l.FLC->AddAnimal(Beast("F002", T::beef_cow_hereford, S::heifer, 1));
    l.FLC->sale.is_purchased = true;
    l.FLC->manure_level = 456;
    l.FLC->manure_bunk_pile_lvl = {10, 20};
    l.FLC->storage_feedbins = 999;
    // A ramp of 5, 6, 7 and so on gives each mound its own value, so swapped or shifted mounds
    // show in the comparison.
    for (std::size_t i = 0; i < l.FLC->bunks[0].feed_mounds_storage.size(); ++i)
      l.FLC->bunks[0].feed_mounds_storage[i] = 5.0f + static_cast<float>(i);
    l.DFC->AddAnimal(Beast("D001", T::dairy_cow, S::cow, 0));
    // More digits than a float holds: the nearest float is about 1234.567871, and that is what the
    // second game must show.
    l.DFC->milk_storage = 1234.56789;
    l.DFC->storage_silage = 321;
    for (std::size_t i = 0; i < l.DFC->bunk.feed_mound_quality.size(); ++i)
      l.DFC->bunk.feed_mound_quality[i] = 0.5f;
    l.HBC->hogs = {Beast("H001", T::pig, S::bull, 0), Beast("H002", T::pig, S::cow, 1)};
    l.HBC->is_purchased = true;
    // 100.25 is exact in binary and survives being stored as a float, unlike the 1e-3 below, which
    // is checked against its float value.
    l.HBC->feed_level_barn = {100.25, 7};
    l.HBC->manure_level = 1e-3;
    l.BC->AddAnimal(Beast("P001", T::beef_cow_angus, S::cow, 2));
    l.BC->AddAnimal(Beast("P002", T::beef_cow_hereford, S::bull, 0));
    l.BC->feed_level_feeder = {8000, 0, 3};
    feedlot = l.FLC->feedlot_cows;
    dairy = l.DFC->dairy_cows;
    hogs = l.HBC->hogs;
    pastures = l.BC->cows;
    lot1 = l.FLC->bunks[0].feed_mounds_storage;
    dairy_mounds = l.DFC->bunk.feed_mound_quality;
    // The five saves share one signature, so they fit in a list of function pointers. EXPECT lets
    // the rest run when one fails.
    for (auto save : {SaveGrainPlatform, SaveFeedLot, SaveDairyFarm, SaveHogBarns, SavePastures})
      EXPECT_TRUE(save(l));
  }
  GameOnFolder b(folder.Path());
  LevelController& l = *b.level;
  for (auto load : {LoadGrainPlatform, LoadFeedlot, LoadDairyFarm, LoadHogBarns, LoadPastures}) EXPECT_TRUE(load(l));
  EXPECT_FALSE(log.Contains("Corrupt"));
  EXPECT_EQ(l.grain_platform->storage_corn, 1200);
  EXPECT_EQ(l.grain_platform->storage_barley, 7);
  EXPECT_FLOAT_EQ(l.grain_platform->moisture_corn, 22.5f);
  EXPECT_EQ(Ids(l.FLC->feedlot_cows), Ids(feedlot));
  EXPECT_EQ(l.FLC->feedlot_cows[1].barn_number, 1);
  EXPECT_EQ(l.FLC->feedlot_cows[1].animal_type, T::beef_cow_hereford);
  EXPECT_TRUE(l.FLC->sale.is_purchased);
  EXPECT_FLOAT_EQ(l.FLC->manure_level, 456);
  EXPECT_FLOAT_EQ(l.FLC->manure_bunk_pile_lvl[1], 20);
  EXPECT_EQ(l.FLC->storage_feedbins, 999);
  EXPECT_EQ(l.FLC->bunks[0].feed_mounds_storage, lot1);
  // The sign is optional in the scene. Where there is one, loading a purchased lot must also hide
  // it, not just set the flag.
  if (engine::Transform* sign = l.FLC->sale.purchase_transform.get()) {
    EXPECT_FALSE(sign->object().active_self());
  }
  EXPECT_EQ(Ids(l.DFC->dairy_cows), Ids(dairy));
  EXPECT_EQ(l.DFC->milk_storage, static_cast<double>(static_cast<float>(1234.56789))) << "kept as a float";
  EXPECT_EQ(l.DFC->storage_silage, 321);
  EXPECT_EQ(l.DFC->bunk.feed_mound_quality, dairy_mounds);
  EXPECT_EQ(Ids(l.HBC->hogs), Ids(hogs));
  EXPECT_EQ(l.HBC->hogs[1].animal_sex, S::cow);
  EXPECT_TRUE(l.HBC->is_purchased);
  EXPECT_DOUBLE_EQ(l.HBC->feed_level_barn[0], 100.25);
  EXPECT_EQ(l.HBC->manure_level, static_cast<double>(1e-3f));
  EXPECT_EQ(Ids(l.BC->cows), Ids(pastures));
  EXPECT_EQ(l.BC->cows[0].barn_number, 2);
  EXPECT_FLOAT_EQ(l.BC->feed_level_feeder[2], 3);
  EXPECT_FLOAT_EQ(l.BC->cows[0].health, 77);
}

TEST(SaveFarmFiles, BadBuildingFilesAreLoggedAndTheRestLoads) {
  engine::log::CaptureSink log;
  test_support::TempDataFolder folder;
  GameOnFolder g(folder.Path());
  LevelController& l = *g.level;
  // Taken from the fresh game and not assumed, as a load without a file has to leave exactly these
  // values.
  const std::size_t cows_before = l.BC->cows.size();
  const float feeder_before = l.BC->feed_level_feeder[0];
  ASSERT_TRUE(TaggedSaveFile::SaveRawBytes("feedlot.txt", std::vector<std::uint8_t>{0x01, 0x02, 0x03}));
  {
    TaggedFileWriter w;
    ASSERT_TRUE(w.Open("hogbarns.txt"));
    const std::vector<std::string> ids{"H1", "H2", "H3"};
    // The id list decides which animals are read, and the other fields are looked up by id. Most
    // are absent here, and H1 still loads without any of its own.
    w.Write("animal_idsList", std::span<const std::string>(ids));
    w.WriteEnum("H2_animal_sex", 8);       // no such sex: left out
    w.Write("H3_barn_number", 5);          // no such barn: barn 0
    w.Write("feed_level_barn0", -40.0f);   // below 0: empty
    w.Write("manure_level", std::numeric_limits<float>::quiet_NaN());  // kept
    ASSERT_TRUE(w.Commit());
  }
  const double manure_before = l.HBC->manure_level;
  EXPECT_FALSE(LoadFeedlot(l)) << "a damaged file fails its step";
  // Bad single values do not fail the step: each is dropped, replaced or ignored, and the load
  // still reports success.
  EXPECT_TRUE(LoadHogBarns(l));
  EXPECT_TRUE(LoadPastures(l)) << "a missing file is no failure";
  EXPECT_TRUE(log.Contains("No Pastures"));
  EXPECT_EQ(l.BC->cows.size(), cows_before);
  EXPECT_FLOAT_EQ(l.BC->feed_level_feeder[0], feeder_before);
  // H1 and H3 remain. H3 moves up to index 1 because the refused H2 leaves no gap.
  ASSERT_EQ(l.HBC->hogs.size(), 2u);
  EXPECT_EQ(l.HBC->hogs[1].animal_id, "H3");
  EXPECT_EQ(l.HBC->hogs[1].barn_number, 0);
  EXPECT_EQ(l.HBC->feed_level_barn[0], 0);
  EXPECT_EQ(l.HBC->manure_level, manure_before);
  // Only H2 is logged as corrupt; the barn number of H3 is put right without that line.
  EXPECT_EQ(log.Count("Corrupt Animal!"), 1);
}


// A file of each kind holding no readable save data: its load says so and changes nothing.
TEST(SaveFarmFiles, EachDamagedFileFailsAloneAndChangesNothing) {
  // One row per file: how to load it and notice the failure, and one number that would show a
  // change to the game.
  struct Case {
    const char* file;
    // Runs the load; true when it reported the failure (its line logged or a false result).
    std::function<bool(GameOnFolder&, engine::log::CaptureSink&)> load;
    // A number of the state the file would change.
    std::function<double(const LevelController&)> state;
  };
  // Runs all the bale, log and woods loads, not just the one for the label, so that the count at
  // the end of the loop can show that no other file failed with it.
  const auto pile = [](const char* label) {
    return [label](GameOnFolder& g, engine::log::CaptureSink& log) {
      LoadBales(*g.level, *g.world);
      LoadLogs(*g.level, *g.world);
      LoadWoods(*g.level);
      return log.Contains(std::string("Error Loading ") + label + "!");
    };
  };
  // Makes the state function for a list from a pointer to that member, so it can read the list of
  // whichever game a row is run on.
  const auto count = [](auto list) {
    return [list](const LevelController& l) { return static_cast<double>((l.*list).size()); };
  };
  const Case cases[] = {
      {"SquareBalesStraw.txt", pile("SquareBalesStraw"), count(&LevelController::SquareBalesStraw)},
      {"MediumLogs.txt", pile("MediumLogs"), count(&LevelController::MediumLogs)},
      {"WoodsTwoLogTrees.txt", pile("WoodsTwoLogTrees"),
       [](const LevelController& l) { return l.WoodsTwoLogTreesRoot->GetChild(0)->object().active_self() ? 1.0 : 0.0; }},
      {"grain_platform.txt", [](GameOnFolder& g, auto&) { return !LoadGrainPlatform(*g.level); },
       [](const LevelController& l) { return static_cast<double>(l.grain_platform->storage_corn); }},
      {"feedlot.txt", [](GameOnFolder& g, auto&) { return !LoadFeedlot(*g.level); },
       [](const LevelController& l) { return static_cast<double>(l.FLC->feedlot_cows.size()); }},
      {"dairyfarm.txt", [](GameOnFolder& g, auto&) { return !LoadDairyFarm(*g.level); },
       [](const LevelController& l) { return l.DFC->milk_storage; }},
      {"hogbarns.txt", [](GameOnFolder& g, auto&) { return !LoadHogBarns(*g.level); },
       [](const LevelController& l) { return static_cast<double>(l.HBC->hogs.size()); }},
      {"pastures.txt", [](GameOnFolder& g, auto&) { return !LoadPastures(*g.level); },
       [](const LevelController& l) { return static_cast<double>(l.BC->feed_level_feeder[1]); }},
  };
  // Each row gets a fresh log, folder and game, so neither a message nor a damaged file carries
  // over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    engine::log::CaptureSink log;
    test_support::TempDataFolder folder;
    GameOnFolder g(folder.Path());
    // The woods row reads the first child of this root, so a root with one standing tree must
    // exist before the state is taken. Its value is 1 and would drop to 0 if the load felled the
    // tree.
    engine::SceneObject* woods = g.engine.scene().CreateObject("WoodsTwo");
    g.engine.scene().CreateObject("Tree", &woods->transform());
    g.level->WoodsTwoLogTreesRoot = woods->transform();
    const double before = c.state(*g.level);
    ASSERT_TRUE(TaggedSaveFile::SaveRawBytes(c.file, std::vector<std::uint8_t>{0x55, 0x01, 'x', 0x7E, 0x00}));
    EXPECT_TRUE(c.load(g, log)) << "the failure is reported";
    EXPECT_EQ(c.state(*g.level), before) << "nothing changed";
    // Where the load logs such a line there must be exactly one; a load that reports only by its
    // result may log none.
    EXPECT_EQ(log.Count("Error Loading"), log.Contains("Error Loading") ? 1 : 0) << "only this file failed";
  }
}

}  // namespace
}  // namespace game::test
