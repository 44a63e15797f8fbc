// A game saved with a tractor pulling a cultivator loads with the cultivator on the tractor again,
// a frame after the load; a saved hitch that no longer makes sense is logged and left unhitched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "platform/core/log.h"
#include "save/save_routines.h"
#include "save/saved_transform.h"
#include "save/tagged_file_reader.h"
#include "save/tagged_file_writer.h"
#include "vehicles/implement_controller.h"
#include "vehicles/vehicle_controller.h"
#include "vehicles/vehicle_hitches.h"
#include "vehicles/vehicle_parent.h"
#include "world/game_on_folder.h"
#include "world/vehicle_spawn.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
using engine::Vector3;

constexpr float kX = 300, kZ = 360;  // open ground by the farmyard
constexpr float kFrame = GameOnFolder::kDt;

SaveRoutines& Saves(GameOnFolder& g) { return *g.level->object().GetComponent<SaveRoutines>(); }

// A game with every template on a data folder of its own.
struct Game {
  test_support::TempDataFolder data;
  GameOnFolder game{data.Path()};
};

template <class C>
C* WithUid(const std::vector<engine::Ref<engine::SceneObject>>& list, const std::string& uid) {
  for (const auto& ref : list)
    if (engine::SceneObject* o = ref.get())
      if (C* c = o->GetComponent<C>(); c && c->UID == uid) return c;
  return nullptr;
}

// Two tractors side by side, the first with a cultivator on its lift, saved.
struct SavedRig {
  Game saved;
  GameOnFolder& game = saved.game;
  std::string first, second, cultivator;
  Vector3 cultivator_at;

  SavedRig() {
    VehicleParent* a = SpawnVehicle(game.engine, "Vehicles/Tractor_Mid_2WD", kX, kZ, 90);
    VehicleParent* b = SpawnVehicle(game.engine, "Vehicles/Tractor_Mid_2WD", kX, kZ + 15, 90);
    EXPECT_TRUE(a && b);
    for (int i = 0; i < 30; ++i) game.engine.Step(kFrame);
    auto* hitches = a->GetComponent<VehicleHitches>();
    const engine::Transform& lift = *hitches->hitches.front();
    ImplementController* ic =
        SpawnImplement(game.engine, "Implements/Cultivator_3pt", lift.position().x, lift.position().z - 1, 90);
    EXPECT_NE(ic, nullptr);
    game.engine.Step(kFrame);
    const Vector3 gap = lift.position() - ic->hitch->position();
    ic->transform().SetPosition(ic->transform().position() + Vector3(gap.x, 0, gap.z));
    EXPECT_TRUE(hitches->ConnectImplement(*ic, false));
    for (int i = 0; i < 30; ++i) game.engine.Step(kFrame);
    first = a->GetComponent<VehicleController>()->UID;
    second = b->GetComponent<VehicleController>()->UID;
    cultivator = ic->UID;
    cultivator_at = ic->transform().position();
    EXPECT_TRUE(Saves(game).SaveNow().ok());
    EXPECT_TRUE(Saves(game).FinishWrite().ok());
  }
};

// Rewrites one record of a save file in the current data folder.
template <class T>
void Rewrite(std::string_view file, const std::string& tag, const T& value) {
  TaggedFileWriter w;
  ASSERT_TRUE(w.Open(file));
  w.Write(tag, value);
  ASSERT_TRUE(w.Commit());
}

TEST(SaveHitchTest, SavedHitchesAreRestoredOrLoggedAndSkipped) {
  struct Case {
    const char* name;
    // Edits the saved files of the rig (in the loading game's folder).
    std::function<void(const SavedRig&)> edit;
    bool hitched;         // the cultivator is on the first tractor again
    const char* logged;   // the line a skipped hitch logs; empty when none is skipped
    Vector3 moved;        // where the cultivator stands, from where it was saved
  };
  const Case cases[] = {
      {"as saved", [](const SavedRig&) {}, true, "", {}},
      {"two vehicles name one implement",
       [](const SavedRig& r) { Rewrite("vehicles.txt", r.second + "_CONNECTED_IMPLEMENT", std::string_view(r.cultivator)); },
       true, "it already hangs on", {}},
      {"the id names nothing",
       [](const SavedRig& r) { Rewrite("vehicles.txt", r.first + "_CONNECTED_IMPLEMENT", std::string_view("DEADBEEF")); },
       false, "no implement of the game has that id", {}},
      {"the implement stands away from the hitch",
       [](const SavedRig& r) {
         TaggedFileReader reader;
         ASSERT_TRUE(reader.Open("implements.txt"));
         SavedTransform pose;
         ASSERT_TRUE(reader.Read(r.cultivator + "_TRANSFORM", pose));
         pose.local_position = pose.local_position + Vector3(0, 0, 4);
         Rewrite("implements.txt", r.cultivator + "_TRANSFORM", pose);
       },
       false, "m from the vehicle's", {0, 0, 4}},
  };
  SavedRig rig;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Game loading;
    GameOnFolder& b = loading.game;
    for (const auto& entry : fs::directory_iterator(rig.saved.data.Path()))
      fs::copy_file(entry.path(), loading.data / entry.path().filename().string(), fs::copy_options::overwrite_existing);
    c.edit(rig);
    engine::log::CaptureSink log;
    ASSERT_TRUE(Saves(b).LoadNow().ok());
    auto* first = WithUid<VehicleController>(b.level->Vehicles, rig.first);
    auto* second = WithUid<VehicleController>(b.level->Vehicles, rig.second);
    auto* cultivator = WithUid<ImplementController>(b.level->Implements, rig.cultivator);
    ASSERT_TRUE(first && second && cultivator);
    EXPECT_FALSE(cultivator->connected_vehicle) << "nothing is hitched before the loaded pieces have started";
    b.engine.Step(kFrame);
    b.engine.Step(kFrame);

    VehicleHitches& hitches = *first->GetComponent<VehicleHitches>();
    EXPECT_EQ(hitches.connected_implement.get() == cultivator, c.hitched);
    EXPECT_EQ(cultivator->connected_vehicle.get() == &hitches, c.hitched);
    EXPECT_FALSE(second->GetComponent<VehicleHitches>()->connected_implement) << "only one vehicle gets it";
    EXPECT_EQ(Saves(b).hitches_restored(), c.hitched ? 1 : 0);
    EXPECT_LT(Vector3::Distance(cultivator->transform().position(), rig.cultivator_at + c.moved), 0.15f)
        << "it stays where it was saved";
    if (*c.logged) EXPECT_TRUE(log.Contains(c.logged));
    else EXPECT_FALSE(log.Contains("is not hitched again"));
  }
}

}  // namespace
}  // namespace game::test
